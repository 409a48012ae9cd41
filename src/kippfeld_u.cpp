/*
 * Runs a board game in which a press flips the 3 × 3 block around a cell, and a shuffled board is
 * won once it shows one colour. The constructor builds the controls, ties their events to the
 * methods and draws the first board. Start draws a yellow board and scrambles it with random moves
 * through umgebung, the same way a press plays. Between moves the shuffle pauses in warten, which
 * handles messages, so presses, the slider and Start itself can run in the middle of a shuffle.
 * Drawing and finding the pressed cell both rest on the zellBreite of the last full drawing.
 */
#include "kippfeld_u.h"

#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/ticks.h"

#include <algorithm>
#include <string>

using toolkit::Bounds;

TForm1* Form1 = nullptr;
std::uint32_t zufallsStand = 0;

namespace {

const std::string tipText = "Mache das Feld wieder einfarbig!";
const std::string copyrightText = "     Copyright © 2026 Das Kippfeld-Team\n"
                                  "        Musterstraße 1\n"
                                  "       12345 Musterstadt\n"
                                  "\n"
                                  "kippfeld@example.org";

const toolkit::Font zahlenSchrift{.pixelHeight = 16, .bold = true};
// On yellow and red black reads under any palette; a dark desktop's light text would not.
const toolkit::Font farbZahlenSchrift{.pixelHeight = 16, .bold = true, .color = toolkit::colors::black};

// The white gap between neighbouring cells: the last pixels of each cell's slot.
constexpr int zellAbstand = 2;

}  // namespace

TForm1::TForm1() : Form({.caption = "Kippfeld", .width = 473, .height = 468, .clientWidth = 465, .clientHeight = 441})
{
    // The first draw below reaches the window through Form1.
    Form1 = this;
    Image1 = add<toolkit::Image>(Bounds{0, 0, 400, 400});
    Image1->setAlign(toolkit::Align::Client);
    Panel1 = add<toolkit::Panel>(Bounds{0, 400, 465, 41});
    Panel1->setAlign(toolkit::Align::Bottom);
    neuButton = Panel1->add<toolkit::Button>(Bounds{16, 8, 40, 25}, "&Start");
    endeButton = Panel1->add<toolkit::Button>(Bounds{344, 8, 40, 25}, "&Ende");
    gelbLabel = Panel1->add<toolkit::Label>(Bounds{112, 8, 6, 20}, ".");
    gelbLabel->setColor(toolkit::colors::yellow);
    gelbLabel->setFont(farbZahlenSchrift);
    rotLabel = Panel1->add<toolkit::Label>(Bounds{256, 8, 6, 20}, ".");
    rotLabel->setColor(toolkit::colors::red);
    rotLabel->setFont(farbZahlenSchrift);
    tipButton = Panel1->add<toolkit::Button>(Bounds{168, 8, 40, 25}, "&Tip");
    auto* const zuegeBox = Panel1->add<toolkit::GroupBox>(Bounds{400, 0, 65, 40}, "Züge");
    GroupBox1 = add<toolkit::GroupBox>(Bounds{400, 0, 65, 400}, "Feldgröße");
    GroupBox1->setAlign(toolkit::Align::Right);
    // The sizes run from 6 to 20 and start at 8; the upper end must not pass MaxGroesse, which
    // bounds spielfeld.
    TrackBar1 = GroupBox1->add<toolkit::TrackBar>(Bounds{10, 48, 45, 329}, 6, MaxGroesse, 8);
    groesseLabel = GroupBox1->add<toolkit::Label>(Bounds{22, 24, 11, 20}, "8");
    groesseLabel->setCentred();
    groesseLabel->setFont(zahlenSchrift);
    anzLabel = zuegeBox->add<toolkit::Label>(Bounds{28, 13, 11, 20}, "0");
    anzLabel->setCentred();
    anzLabel->setFont(zahlenSchrift);
    CopyRightButton = Panel1->add<toolkit::Button>(Bounds{296, 8, 27, 25}, "(c)");
    CopyRightButton->setFont({.pixelHeight = 13});
    setTabOrder({neuButton, endeButton, tipButton, CopyRightButton, TrackBar1});
    Image1->setAccessibleName("Spielfeld");
    TrackBar1->setAccessibleName("Feldgröße");
    gelbLabel->setAccessibleDescription("Gelbe Felder");
    rotLabel->setAccessibleDescription("Rote Felder");
    anzLabel->setAccessibleDescription("Züge");
    groesseLabel->setAccessibleDescription("Feldgröße");

    Image1->onMouseDown = [this](toolkit::MouseButton, int X, int Y) { Image1MouseDown(X, Y); };
    neuButton->onClick = [this] { neuButtonClick(); };
    endeButton->onClick = [this] { endeButtonClick(); };
    tipButton->onClick = [this] { tipButtonClick(); };
    CopyRightButton->onClick = [this] { CopyRightButtonClick(); };
    TrackBar1->onChange = [this] { TrackBar1Change(); };

    // Runs last because it reads the slider and draws on the image, which must both exist by then.
    FormCreate();
}

TFeld& TForm1::zelle(int spalte, int zeile)
{
    // at() throws std::out_of_range for a column or row outside 1 to 20, but it lets through cells
    // beyond groesse.
    return spielfeld.at(spalte - 1).at(zeile - 1);
}

void TForm1::FormCreate()
{
    // The size must be set before the drawing, which divides by it.
    groesse = TrackBar1->position();
    spielfeld_zeichnen();
    spielLaeuft = false;
}

void TForm1::spielfeld_zeichnen()
{
    toolkit::Canvas& canvas = Image1->canvas();
    canvas.setBrushColor(toolkit::colors::white);
    canvas.rectangle(0, 0, Image1->width(), Image1->height());
    // Integer division can leave a strip at the edge: 400 / 6 gives 66, so six slots take 396 of
    // the 400 pixels.
    zellBreite = std::min(Image1->width(), Image1->height()) / groesse;
    for (int i = 1; i <= groesse; ++i) {
        for (int j = 1; j <= groesse; ++j) {
            TFeld& feld = zelle(i, j);
            feld = {.links = (i - 1) * zellBreite, .oben = (j - 1) * zellBreite, .rot = false};
            feld_zeichnen(feld);
        }
    }
    // Drawing counts no colours, so a fresh yellow board does not pass for one colour until
    // anzahlGelb has run.
    einfarbig = false;
}

void feld_zeichnen(TFeld& feld)
{
    toolkit::Canvas& canvas = Form1->Image1->canvas();
    canvas.setBrushColor(feld.rot ? toolkit::colors::red : toolkit::colors::yellow);
    const int seite = Form1->zellBreite - zellAbstand;
    canvas.gridRectangle(feld.links, feld.oben, feld.links + seite, feld.oben + seite, zellAbstand);
}

void feld_umdrehen(TFeld& feld)
{
    feld.rot = !feld.rot;
    feld_zeichnen(feld);
}

void TForm1::umgebung(int a, int b)
{
    const auto aufDemBrett = [this](int k) { return 1 <= k && k <= groesse; };
    for (int i = a - 1; i <= a + 1; ++i) {
        for (int j = b - 1; j <= b + 1; ++j) {
            if (aufDemBrett(i) && aufDemBrett(j)) {
                feld_umdrehen(zelle(i, j));
            }
        }
    }
}

int TForm1::anzahlGelb()
{
    int gelb = 0;
    for (int i = 1; i <= groesse; ++i) {
        for (int j = 1; j <= groesse; ++j) {
            gelb += zelle(i, j).rot ? 0 : 1;
        }
    }
    einfarbig = gelb == 0 || gelb == groesse * groesse;
    return gelb;
}

void TForm1::farbenZeigen(int gelb)
{
    gelbLabel->setCaption(std::to_string(gelb));
    rotLabel->setCaption(std::to_string(groesse * groesse - gelb));
}

std::int32_t zufallszahl(std::int32_t n)
{
    // The unsigned product wraps modulo 2^32. The draw then scales the state to the range: the
    // third state from 0 is 3698175007, which times 8 and shifted right by 32 bits gives 6.
    zufallsStand = zufallsStand * 134775813U + 1U;
    return static_cast<std::int32_t>((std::uint64_t{zufallsStand} * static_cast<std::uint32_t>(n)) >> 32);
}

void warten(std::int32_t ms)
{
    // The unsigned difference stays right when the counter wraps, and the 64-bit type keeps a
    // large one from turning negative in the comparison. Messages are handled at least once, even
    // for 0 ms.
    const std::uint32_t start = toolkit::tickCount();
    do {
        toolkit::processMessages();
    } while (std::int64_t{toolkit::tickCount() - start} <= ms);
}

void TForm1::zufallsdreher()
{
    spielfeld_zeichnen();
    // Fixed before the loop, while groesse is read anew for each move, since the slider may change
    // it during the pause.
    const int schritte = 3 * groesse;
    for (int k = 0; k < schritte; ++k) {
        const int a = zufallszahl(groesse) + 1;
        const int b = zufallszahl(groesse) + 1;
        umgebung(a, b);
        farbenZeigen(anzahlGelb());
        warten(0);
        toolkit::processMessages();
    }
}

void TForm1::Image1MouseDown(int X, int Y)
{
    // With the image shrunk below the board size the cells have no width:
    // the press then flips nothing, like one off the board, but still counts.
    if (zellBreite > 0) {
        // The division truncates toward zero: with 50-pixel slots X = 399 gives column 8 and X =
        // -10 column 1. Results off the board are fine, as umgebung checks every cell.
        umgebung(X / zellBreite + 1, Y / zellBreite + 1);
    }
    ++anzahlZuege;
    anzLabel->setCaption(std::to_string(anzahlZuege));
    // Must come before the test below, since anzahlGelb sets einfarbig.
    farbenZeigen(anzahlGelb());
    if (spielLaeuft && einfarbig) {
        toolkit::showMessage("Gratuliere, du hast es geschaftt in " + std::to_string(anzahlZuege) + " Zügen!");
        spielLaeuft = false;
    }
}

void TForm1::neuButtonClick()
{
    if (mischTiefe == MaxMischTiefe) {
        return;
    }
    ++mischTiefe;
    spielfeld_zeichnen();
    zufallsdreher();
    --mischTiefe;
    // Reset only after the shuffle, during which presses may have counted moves; the label keeps
    // its old number until the next press.
    anzahlZuege = 0;
    spielLaeuft = true;
}

void TForm1::endeButtonClick()
{
    close();
}

void TForm1::tipButtonClick()
{
    toolkit::showMessage(tipText);
}

void TForm1::CopyRightButtonClick()
{
    toolkit::showInformation(copyrightText);
}

void TForm1::TrackBar1Change()
{
    FormCreate();
    groesseLabel->setCaption(std::to_string(groesse));
}
