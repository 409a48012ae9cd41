#include "contrast.h"
#include "gamefixture.h"
#include "paintcounter.h"
#include "testmain.h"
#include "toolkit/dialogs.h"
#include "toolkit/ticks.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>

using Zelle = std::pair<int, int>;  // column, row
using Zellen = std::set<Zelle>;
using Getter = QWidget* (*)(TForm1&);
using Bedienung = void (*)(TForm1&);  // operates the slider

Q_DECLARE_METATYPE(Zellen)
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Bedienung)
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The moves of the first shuffle of a run at N = 8, and the board they leave.
const QList<Zelle> ersteMischungBei8{{1, 1}, {7, 2}, {3, 6}, {3, 2}, {3, 4}, {1, 4}, {1, 7}, {1, 3}, {8, 3}, {7, 3},
    {6, 7}, {6, 3}, {2, 3}, {4, 2}, {7, 3}, {4, 2}, {7, 3}, {7, 8}, {4, 8}, {7, 1}, {2, 2}, {5, 1}, {5, 1}, {7, 6}};
const QStringList ersteMischungBei8Brett{
    "YRYRYYYY", "YRRRRYRY", "YYYYRRYR", "RYYRRYRY", "RRYYYRRR", "RYRRRYYR", "RYYYYRRY", "RRRRYYYR"};

// The board row by row from the top: Y yellow, R red.
QStringList brett(TForm1& form)
{
    QStringList zeilen;
    for (int j = 1; j <= form.groesse; ++j) {
        QString zeile;
        for (int i = 1; i <= form.groesse; ++i) {
            zeile += form.zelle(i, j).rot ? 'R' : 'Y';
        }
        zeilen << zeile;
    }
    return zeilen;
}

Zellen roteZellen(TForm1& form)
{
    Zellen rot;
    for (int i = 1; i <= form.groesse; ++i) {
        for (int j = 1; j <= form.groesse; ++j) {
            if (form.zelle(i, j).rot) {
                rot.insert({i, j});
            }
        }
    }
    return rot;
}

// Every cell's centre shows the colour the cell holds.
bool bildZeigtBrett(TForm1& form)
{
    const toolkit::Canvas& canvas = form.Image1->canvas();
    const int mitte = (form.zellBreite - 2) / 2;
    for (int i = 1; i <= form.groesse; ++i) {
        for (int j = 1; j <= form.groesse; ++j) {
            const TFeld& feld = form.zelle(i, j);
            const toolkit::Color soll = feld.rot ? toolkit::colors::red : toolkit::colors::yellow;
            if (canvas.pixel(feld.links + mitte, feld.oben + mitte) != soll) {
                return false;
            }
        }
    }
    return true;
}

// The lengths of the runs of pixels that are `gesucht`, in the order they come.
QList<int> laengen(const QList<bool>& gesucht)
{
    QList<int> laeufe;
    bool davor = false;
    for (const bool ja : gesucht) {
        if (ja) {
            laeufe << (davor ? laeufe.takeLast() + 1 : 1);
        }
        davor = ja;
    }
    return laeufe;
}

// What the board shows off the even grid it should be in device pixels, or
// nothing: the picture has the board's designed size at the window's ratio
// and is shown pixel for pixel; along the middle of the first row of cells, and down the
// middle of the first column, no pixel is blurred, and every cell's outline,
// and every gap between cells, is one width.
QString ungleichmaessig(TForm1& form)
{
    const qreal ratio = form.widget()->devicePixelRatioF();
    const QImage picture = form.Image1->canvas().picture().convertToFormat(QImage::Format_RGB32);
    // What the window's own picture holds, as painted piece by piece.
    const QImage shown =
        form.widget()->screen()->grabWindow(form.widget()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.size() != (QSizeF(400, 400) * ratio).toSize()) {
        return QString("the picture has %1 × %2 pixels at the ratio %3")
            .arg(picture.width())
            .arg(picture.height())
            .arg(ratio);
    }
    // The image shows the picture at its top-left corner, as much of it as it has room for.
    const QRect gezeigt = picture.rect().intersected(shown.rect());
    if (shown.copy(gezeigt) != picture.copy(gezeigt)) {
        return "the picture is not shown unscaled, pixel for pixel";
    }
    const int mitte = qRound((form.zellBreite / 2) * ratio);
    const int ende = qRound(form.groesse * form.zellBreite * ratio);
    for (const bool waagrecht : {true, false}) {
        QList<QPair<char, int>> laeufe;  // runs of one colour
        for (int k = 0; k < ende; ++k) {
            const QColor farbe = waagrecht ? picture.pixelColor(k, mitte) : picture.pixelColor(mitte, k);
            const char c = farbe == Qt::black ? 'B'
                : farbe == Qt::white          ? 'W'
                : farbe == Qt::yellow         ? 'Y'
                : farbe == Qt::red            ? 'R'
                                              : '?';
            if (c == '?') {
                return QString("a blurred device pixel at %1").arg(k);
            }
            if (laeufe.isEmpty() || laeufe.last().first != c) {
                laeufe << qMakePair(c, 0);
            }
            ++laeufe.last().second;
        }
        // Each cell: outline, inside, outline, gap; after the last one the image's frame may follow.
        if (laeufe.size() < 4 * form.groesse) {
            return QString("%1 runs of one colour for %2 cells").arg(laeufe.size()).arg(form.groesse);
        }
        QSet<int> umrisse, luecken;
        for (int zelle = 0; zelle < form.groesse; ++zelle) {
            const QString folge =
                QString(laeufe.at(4 * zelle).first) + laeufe.at(4 * zelle + 2).first + laeufe.at(4 * zelle + 3).first;
            if (folge != "BBW") {
                return QString("cell %1 is not outline, inside, outline, gap").arg(zelle + 1);
            }
            umrisse << laeufe.at(4 * zelle).second << laeufe.at(4 * zelle + 2).second;
            if (zelle + 1 < form.groesse) {
                luecken << laeufe.at(4 * zelle + 3).second;
            }
        }
        if (umrisse.size() != 1 || luecken.size() != 1) {
            QList<int> u = umrisse.values(), l = luecken.values();
            std::sort(u.begin(), u.end());
            std::sort(l.begin(), l.end());
            const auto liste = [](const QList<int>& werte) {
                QStringList teile;
                for (int wert : werte) {
                    teile << QString::number(wert);
                }
                return teile.join(", ");
            };
            return QString("outlines of %1 and gaps of %2 device pixels at the ratio %3")
                .arg(liste(u), liste(l))
                .arg(ratio);
        }
    }
    return {};
}

// Counts the rectangles painted on it: what a repaint costs.
class Rechteckzaehler final : public QPaintDevice, public QPaintEngine {
public:
    explicit Rechteckzaehler(QSize size) : QPaintEngine(AllFeatures), size_(size) { }

    int rechtecke = 0;

    QPaintEngine* paintEngine() const override { return const_cast<Rechteckzaehler*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawRects(const QRect*, int count) override { rechtecke += count; }
    void drawRects(const QRectF*, int count) override { rechtecke += count; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    Type type() const override { return User; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
};

// The rectangles a repaint of the whole board paints.
int rechteckeDesBretts(TForm1& form)
{
    toolkit::Canvas& canvas = form.Image1->canvas();
    Rechteckzaehler zaehler(QSize(canvas.width(), canvas.height()));
    QPainter painter(&zaehler);
    canvas.paint(painter, QRect(0, 0, canvas.width(), canvas.height()));
    return zaehler.rechtecke;
}

QSlider& schieber(TForm1& form)
{
    return static_cast<QSlider&>(*form.TrackBar1->widget());
}

QString text(const toolkit::Label* label)
{
    return QString::fromStdString(label->caption());
}

QPoint zellMitte(TForm1& form, Zelle zelle)
{
    return {(zelle.first - 1) * form.zellBreite + form.zellBreite / 2,
        (zelle.second - 1) * form.zellBreite + form.zellBreite / 2};
}

void druecke(TForm1& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(form.Image1->widget(), button, {}, at);
}

void postePress(TForm1& form, QPoint at)
{
    QWidget* image = form.Image1->widget();
    const QPointF global = image->mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(image,
        new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(image,
        new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void posteKlick(toolkit::Button* button)
{
    auto* widget = static_cast<QPushButton*>(button->widget());
    QMetaObject::invokeMethod(
        widget, [widget] { widget->click(); }, Qt::QueuedConnection);
}

void posteTaste(QWidget* widget, Qt::Key key)
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

}  // namespace

// The generator and the pause need no window, so a fault in them shows on its own.
class TestZufallUndWarten : public QObject {
    Q_OBJECT

private slots:
    void init() { zufallsStand = 0; }
    void generatorFirstStates();
    void generatorFirstMoves_data();
    void generatorFirstMoves();
    void warten_data();
    void warten();
    void wartenHandlesPendingMessages();
};

class TestKippfeldU : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    QStringList meldungen;  // kind|title|text, as the player would have seen them
    std::function<void()> beiMeldung;
    std::uint32_t ticks = 0;
    std::function<void(std::uint32_t)> beiTick;
    toolkit::TickSource echteTicks;
    toolkit::MessageSink echteMeldungen;

    // Runs the action once, right after step `schritt` (from 0) of the shuffle
    // that starts next; each step reads the counter twice when it advances each time.
    void nachSchritt(int schritt, std::function<void()> aktion)
    {
        beiTick = [ziel = ticks + 2 * schritt + 1, aktion = std::move(aktion)](std::uint32_t gelesen) {
            if (gelesen == ziel) {
                aktion();
            }
        };
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowAndTabOrder();
    void faceOfTheWindow();
    void captionsFit_data();
    void captionsFit();
    void noFrameLineCrossesACount_data();
    void noFrameLineCrossesACount();
    void groupBoxCaptions_data();
    void groupBoxCaptions();
    void countsReadableUnderAnyPalette_data();
    void countsReadableUnderAnyPalette();
    void slidersMarksStandOutInTheirBox_data();
    void slidersMarksStandOutInTheirBox();
    void slidersMarksHaveOneThicknessAndLength();
    void focusFrameIsDottedAtAnyScale();
    void accessibleNames_data();
    void accessibleNames();
    void startState();
    void boardPixels_data();
    void boardPixels();
    void evenAtAnyScale_data();
    void evenAtAnyScale();
    void boardFollowsThePixelRatio_data();
    void boardFollowsThePixelRatio();
    void cellSide_data();
    void cellSide();
    void imageShapeDecidesCellSide_data();
    void imageShapeDecidesCellSide();
    void imageShowsItsBackgroundBeyondThePicture_data();
    void imageShowsItsBackgroundBeyondThePicture();
    void sliderResetsEveryCellInUse();
    void everySliderNotificationResets_data();
    void everySliderNotificationResets();
    void sliderKeepsTheCounters();
    void umgebung_data();
    void umgebung();
    void sameMoveTwiceRestores();
    void aLongGameCostsWhatAFreshBoardDoes();
    void anzahlGelb_data();
    void anzahlGelb();
    void firstAndSecondShuffle();
    void everyShuffleStepIsPainted();
    void pressFindsCell_data();
    void pressFindsCell();
    void doubleClickIsTwoMoves();
    void win_data();
    void win();
    void congratulation_data();
    void congratulation();
    void startLeavesMovesLabel();
    void tipAndNotice();
    void accessKeys_data();
    void accessKeys();
    void arrowKeyOnAButtonKeepsTheGame_data();
    void arrowKeyOnAButtonKeepsTheGame();
    void pressWithoutCellSide();
    void startDuringShuffle_data();
    void startDuringShuffle();
    void sliderDuringShuffle_data();
    void sliderDuringShuffle();
    void nestingIsBounded();
    // Must stay last: a request to end cannot be taken back.
    void endDuringShuffleFinishesIt();
};

void TestZufallUndWarten::generatorFirstStates()
{
    QCOMPARE(zufallszahl(8), 0);
    QCOMPARE(zufallsStand, 1U);
    QCOMPARE(zufallszahl(8), 0);
    QCOMPARE(zufallsStand, 134775814U);
    for (int n = 6; n <= 20; ++n) {
        zufallsStand = 0;
        QCOMPARE(zufallszahl(n), 0);
        QCOMPARE(zufallszahl(n), 0);
    }
    zufallsStand = 0xFFFFFFFFU;
    QCOMPARE(zufallszahl(20), 19);  // the state wraps to 4160191484, whose high bits decide
}

void TestZufallUndWarten::generatorFirstMoves_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<uint>("stand");
    QTest::addColumn<QList<Zelle>>("zuege");

    QTest::newRow("first shuffle at 6") << 6 << 0U << QList<Zelle>{{1, 1}, {6, 2}, {2, 5}, {2, 1}};
    QTest::newRow("first shuffle at 8") << 8 << 0U << ersteMischungBei8;
    QTest::newRow("first shuffle at 20") << 20 << 0U << QList<Zelle>{{1, 1}, {18, 5}, {6, 14}, {7, 4}};
    // The state the first shuffle at 8 leaves after its 48 draws.
    QTest::newRow("second shuffle at 8") << 8 << 2794553296U << QList<Zelle>{{7, 6}, {5, 2}, {6, 5}, {8, 6}};
}

void TestZufallUndWarten::generatorFirstMoves()
{
    QFETCH(int, groesse);
    QFETCH(uint, stand);
    QFETCH(QList<Zelle>, zuege);

    zufallsStand = stand;
    QList<Zelle> gezogen;
    for (qsizetype k = 0; k < zuege.size(); ++k) {
        const int a = zufallszahl(groesse) + 1;
        const int b = zufallszahl(groesse) + 1;
        gezogen << Zelle{a, b};
    }
    QCOMPARE(gezogen, zuege);
}

void TestZufallUndWarten::warten_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QList<uint>>("readings");

    QTest::newRow("returns at the first advance") << 0 << QList<uint>{100, 100, 100, 115};
    QTest::newRow("advanced at once") << 0 << QList<uint>{100, 101};
    QTest::newRow("wraps: 2^32 - 5 then 3 is 8 ms, more than 7") << 7 << QList<uint>{4294967291U, 3};
    QTest::newRow("wraps: 2^32 - 5 then 3 is 8 ms, not more than 8") << 8 << QList<uint>{4294967291U, 3, 4};
    QTest::newRow("a backward step counts as nearly 2^32 ms") << 1000 << QList<uint>{50, 49};
}

void TestZufallUndWarten::warten()
{
    QFETCH(int, ms);
    QFETCH(QList<uint>, readings);

    // A wait that reads on past the last reading would otherwise spin forever.
    struct ZaehlerAmEnde { };
    qsizetype gelesen = 0;
    toolkit::TickSource vorher = toolkit::replaceTickSource([&] {
        if (gelesen == readings.size()) {
            throw ZaehlerAmEnde{};
        }
        return readings.at(gelesen++);
    });
    bool amEnde = false;
    try {
        ::warten(ms);
    } catch (const ZaehlerAmEnde&) {
        amEnde = true;
    }
    toolkit::replaceTickSource(std::move(vorher));

    QVERIFY2(!amEnde, "warten read the counter past its last reading");
    QCOMPARE(gelesen, readings.size());
}

void TestZufallUndWarten::wartenHandlesPendingMessages()
{
    std::uint32_t gelesen = 0;
    toolkit::TickSource vorher = toolkit::replaceTickSource([&gelesen] { return ++gelesen; });
    bool behandelt = false;
    QMetaObject::invokeMethod(
        this, [&behandelt] { behandelt = true; }, Qt::QueuedConnection);

    ::warten(0);
    toolkit::replaceTickSource(std::move(vorher));

    QVERIFY(behandelt);
    QCOMPARE(gelesen, 2U);
}

void TestKippfeldU::initTestCase()
{
    echteTicks = toolkit::replaceTickSource([this] {
        ++ticks;
        if (beiTick) {
            beiTick(ticks);
        }
        return ticks;
    });
    echteMeldungen = toolkit::replaceMessageSink(
        [this](toolkit::MessageKind kind, const std::string& title, const std::string& text) {
            meldungen << QString("%1|%2|%3")
                             .arg(kind == toolkit::MessageKind::Plain ? "plain" : "information")
                             .arg(QString::fromStdString(title), QString::fromStdString(text));
            if (beiMeldung) {
                beiMeldung();
            }
        });
}

void TestKippfeldU::cleanupTestCase()
{
    toolkit::replaceTickSource(std::move(echteTicks));
    toolkit::replaceMessageSink(std::move(echteMeldungen));
}

void TestKippfeldU::init()
{
    zufallsStand = 0;
    ticks = 0;
    beiTick = nullptr;
    beiMeldung = nullptr;
    meldungen.clear();
    form = openGame();
}

void TestKippfeldU::cleanup()
{
    beiTick = nullptr;
    form.reset();
    Form1 = nullptr;
}

void TestKippfeldU::layout_data()
{
    QTest::addColumn<Getter>("control");
    QTest::addColumn<Getter>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");

    const Getter form = [](TForm1& f) { return f.widget(); };
    const Getter panel = [](TForm1& f) { return f.Panel1->widget(); };
    const Getter zuegeBox = [](TForm1& f) { return f.anzLabel->widget()->parentWidget(); };
    const Getter groupBox = [](TForm1& f) { return f.GroupBox1->widget(); };

    QTest::newRow("Image1") << Getter([](TForm1& f) { return f.Image1->widget(); }) << form << QRect(0, 0, 400, 400)
                            << "" << 11 << false;
    QTest::newRow("Panel1") << panel << form << QRect(0, 400, 465, 41) << "" << 11 << false;
    QTest::newRow("neuButton") << Getter([](TForm1& f) { return f.neuButton->widget(); }) << panel
                               << QRect(16, 8, 40, 25) << "&Start" << 11 << false;
    QTest::newRow("gelbLabel") << Getter([](TForm1& f) { return f.gelbLabel->widget(); }) << panel
                               << QRect(112, 8, 6, 20) << "." << 16 << true;
    QTest::newRow("tipButton") << Getter([](TForm1& f) { return f.tipButton->widget(); }) << panel
                               << QRect(168, 8, 40, 25) << "&Tip" << 11 << false;
    QTest::newRow("rotLabel") << Getter([](TForm1& f) { return f.rotLabel->widget(); }) << panel << QRect(256, 8, 6, 20)
                              << "." << 16 << true;
    QTest::newRow("CopyRightButton") << Getter([](TForm1& f) { return f.CopyRightButton->widget(); }) << panel
                                     << QRect(296, 8, 27, 25) << "(c)" << 13 << false;
    QTest::newRow("endeButton") << Getter([](TForm1& f) { return f.endeButton->widget(); }) << panel
                                << QRect(344, 8, 40, 25) << "&Ende" << 11 << false;
    QTest::newRow("group box Züge") << zuegeBox << panel << QRect(400, 0, 65, 40) << "Züge" << 11 << false;
    QTest::newRow("anzLabel") << Getter([](TForm1& f) { return f.anzLabel->widget(); }) << zuegeBox
                              << QRect(28, 13, 11, 20) << "0" << 16 << true;
    QTest::newRow("GroupBox1") << groupBox << form << QRect(400, 0, 65, 400) << "Feldgröße" << 11 << false;
    QTest::newRow("groesseLabel") << Getter([](TForm1& f) { return f.groesseLabel->widget(); }) << groupBox
                                  << QRect(22, 24, 11, 20) << "8" << 16 << true;
    QTest::newRow("TrackBar1") << Getter([](TForm1& f) { return f.TrackBar1->widget(); }) << groupBox
                               << QRect(10, 48, 45, 329) << "" << 11 << false;
}

void TestKippfeldU::layout()
{
    QFETCH(Getter, control);
    QFETCH(Getter, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);

    QWidget* widget = control(*form);
    QCOMPARE(widget->parentWidget(), parent(*form));
    QCOMPARE(widget->geometry(), geometry);
    QString shown;
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        shown = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        shown = label->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        shown = box->title();
    }
    QCOMPARE(shown, caption);
    QCOMPARE(widget->font().pixelSize(), fontPixels);
    QCOMPARE(widget->font().bold(), bold);
}

void TestKippfeldU::windowAndTabOrder()
{
    QWidget* window = form->widget();
    QCOMPARE(window->windowTitle(), QString("Kippfeld"));
    QCOMPARE(window->size(), QSize(465, 441));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(static_cast<QLabel*>(form->gelbLabel->widget())->palette().color(QPalette::Window), QColor(Qt::yellow));
    QCOMPARE(static_cast<QLabel*>(form->rotLabel->widget())->palette().color(QPalette::Window), QColor(Qt::red));

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), form->neuButton->widget());
    const QList<QWidget*> expected{form->endeButton->widget(), form->tipButton->widget(),
        form->CopyRightButton->widget(), form->TrackBar1->widget(), form->neuButton->widget()};
    QList<QWidget*> visited;
    for (int k = 0; k < expected.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
}

void TestKippfeldU::faceOfTheWindow()
{
    // The face whose widths the layout fits, as this machine has it installed,
    // or the one the platform puts in its place.
    const QStringList faces = QStringList(Schriftart) + QFont::substitutes(Schriftart);
    for (const toolkit::Control* control : std::initializer_list<const toolkit::Control*>{
             form.get(), form->neuButton, form->gelbLabel, form->anzLabel, form->CopyRightButton}) {
        QVERIFY2(faces.contains(QFontInfo(control->widget()->font()).family(), Qt::CaseInsensitive),
            qPrintable(QFontInfo(control->widget()->font()).family()));
    }
}

void TestKippfeldU::captionsFit_data()
{
    QTest::addColumn<Getter>("control");
    QTest::addColumn<Bedienung>("vorher");  // brings the widest caption the control shows

    const Bedienung nichts = [](TForm1&) {};
    // At N = 20 a press far off the board shows 400 yellow cells; on an all-red board, 400 red ones.
    const Bedienung gelb400 = [](TForm1& f) {
        QTest::keyClick(f.TrackBar1->widget(), Qt::Key_End);
        druecke(f, QPoint(1000, 1000));
    };
    const Bedienung rot400 = [](TForm1& f) {
        QTest::keyClick(f.TrackBar1->widget(), Qt::Key_End);
        for (int i = 2; i <= 20; i += 3) {
            for (int j = 2; j <= 20; j += 3) {
                f.umgebung(i, j);
            }
        }
        druecke(f, QPoint(1000, 1000));
    };
    QTest::newRow("&Start") << Getter([](TForm1& f) { return f.neuButton->widget(); }) << nichts;
    QTest::newRow("&Tip") << Getter([](TForm1& f) { return f.tipButton->widget(); }) << nichts;
    QTest::newRow("(c)") << Getter([](TForm1& f) { return f.CopyRightButton->widget(); }) << nichts;
    QTest::newRow("&Ende") << Getter([](TForm1& f) { return f.endeButton->widget(); }) << nichts;
    QTest::newRow("group box Züge") << Getter([](TForm1& f) { return f.anzLabel->widget()->parentWidget(); }) << nichts;
    QTest::newRow("group box Feldgröße") << Getter([](TForm1& f) { return f.GroupBox1->widget(); }) << nichts;
    QTest::newRow("a four-digit move count")
        << Getter([](TForm1& f) { return f.anzLabel->widget(); }) << Bedienung([](TForm1& f) {
               f.anzahlZuege = 999;
               druecke(f, QPoint(1000, 1000));
           });
    QTest::newRow("the largest size") << Getter([](TForm1& f) { return f.groesseLabel->widget(); }) << gelb400;
    QTest::newRow("400 yellow cells") << Getter([](TForm1& f) { return f.gelbLabel->widget(); }) << gelb400;
    QTest::newRow("400 red cells") << Getter([](TForm1& f) { return f.rotLabel->widget(); }) << rot400;
}

void TestKippfeldU::captionsFit()
{
    QFETCH(Getter, control);
    QFETCH(Bedienung, vorher);

    vorher(*form);

    QWidget* widget = control(*form);
    QStyle* style = widget->style();
    QRect shown;  // where the caption is drawn
    QRect room;  // where it may go without touching a frame
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        shown = style->itemTextRect(
            button->fontMetrics(), room, Qt::AlignCenter | Qt::TextShowMnemonic, true, button->text());
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = box->alignment();
        shown = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        room = box->rect();
    } else {
        // As wide as its text, opaque over its box's frame, but not beyond its box.
        auto* label = static_cast<QLabel*>(widget);
        QCOMPARE(label->size(), label->sizeHint());
        shown = label->geometry();
        room = label->parentWidget()->rect();
    }

    QVERIFY2(room.contains(shown),
        qPrintable(QString("the caption takes %1,%2 to %3,%4; there is room from %5,%6 to %7,%8")
                       .arg(shown.left())
                       .arg(shown.top())
                       .arg(shown.right())
                       .arg(shown.bottom())
                       .arg(room.left())
                       .arg(room.top())
                       .arg(room.right())
                       .arg(room.bottom())));
}

void TestKippfeldU::noFrameLineCrossesACount_data()
{
    QTest::addColumn<Getter>("count");
    QTest::addColumn<QString>("widest");

    QTest::newRow("four-digit moves in their box") << Getter([](TForm1& f) { return f.anzLabel->widget(); }) << "1000";
    QTest::newRow("the size in the slider's box") << Getter([](TForm1& f) { return f.groesseLabel->widget(); }) << "20";
}

// At the count's height its box shows nothing but its background, beside
// the frame's sides: no line of the frame runs behind the digits.
void TestKippfeldU::noFrameLineCrossesACount()
{
    QFETCH(Getter, count);
    QFETCH(QString, widest);

    auto* const label = static_cast<QLabel*>(count(*form));
    label->setText(widest);
    label->resize(label->sizeHint());
    QWidget* const box = label->parentWidget();
    const QImage shown = box->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect digits = label->geometry();
    const QColor background = box->palette().color(QPalette::Window);
    QVERIFY2(box->rect().contains(digits), "the count fits its box");
    for (int y = std::ceil(digits.top() * ratio); y < std::floor((digits.bottom() + 1) * ratio); ++y) {
        // The frame's sides take two pixels each, and on a scaled screen a little of the next.
        for (int x = std::ceil(3 * ratio); x < std::floor((box->width() - 3) * ratio); ++x) {
            const bool onTheCount = x >= digits.left() * ratio && x < (digits.right() + 1) * ratio;
            if (!onTheCount && shown.pixelColor(x, y) != background) {
                QFAIL(qPrintable(QString("the box shows %1 at %2, %3, beside the count")
                                     .arg(shown.pixelColor(x, y).name())
                                     .arg(x / ratio)
                                     .arg(y / ratio)));
            }
        }
    }
}

void TestKippfeldU::groupBoxCaptions_data()
{
    QTest::addColumn<Getter>("box");

    QTest::newRow("Feldgröße") << Getter([](TForm1& f) { return f.GroupBox1->widget(); });
    QTest::newRow("Züge") << Getter([](TForm1& f) { return f.anzLabel->widget()->parentWidget(); });
}

// A caption stands clear of the frame line that runs through its middle,
// two pixels in from its room's start and on whole device pixels, where the
// strokes of its glyphs come out as crisp as the screen's scale allows.
void TestKippfeldU::groupBoxCaptions()
{
    QFETCH(Getter, box);

    auto* const groupBox = static_cast<QGroupBox*>(box(*form));
    const QImage shown = groupBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    QStyleOptionGroupBox option;
    option.initFrom(groupBox);
    option.text = groupBox->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect room =
        groupBox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, groupBox);
    const QRect frame =
        groupBox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, groupBox);
    QVERIFY2(room.top() < frame.top() && frame.top() <= room.bottom(), "the frame's top runs through the caption");

    const QRect pixels(QPoint(qCeil(room.left() * ratio), qCeil(room.top() * ratio)),
        QPoint(qFloor((room.right() + 1) * ratio) - 1, qFloor((room.bottom() + 1) * ratio) - 1));
    QImage expected(pixels.size(), QImage::Format_RGB32);
    expected.fill(groupBox->palette().color(QPalette::Window));
    {
        QPainter painter(&expected);
        painter.scale(ratio, ratio);
        painter.setFont(groupBox->font());
        painter.setPen(groupBox->palette().color(QPalette::WindowText));
        const QPointF start(
            std::ceil((room.left() + 2) * ratio) - pixels.left(), std::ceil(room.top() * ratio) - pixels.top());
        painter.drawText(
            QRectF(start / ratio, QSizeF(pixels.size()) / ratio), Qt::AlignLeft | Qt::AlignTop, groupBox->title());
    }
    QVERIFY2(shown.copy(pixels) == expected,
        "the caption shows more than its text on the window's colour, or its text elsewhere than from a whole device "
        "pixel");
    // And the frame line is there, beside the caption.
    const int line = qFloor((frame.top() + 0.5) * ratio);
    QVERIFY(shown.pixelColor(pixels.left() - 1, line) != groupBox->palette().color(QPalette::Window));
}

void TestKippfeldU::countsReadableUnderAnyPalette_data()
{
    QTest::addColumn<QPalette>("palette");

    QTest::newRow("the style's own light palette") << QApplication::style()->standardPalette();
    const QPalette dark = contrast::darkPalette();
    QTest::newRow("dark") << dark;
}

void TestKippfeldU::countsReadableUnderAnyPalette()
{
    QFETCH(QPalette, palette);

    form->widget()->setPalette(palette);
    druecke(*form, QPoint(10, 10));
    for (const toolkit::Label* label : {form->gelbLabel, form->rotLabel, form->anzLabel, form->groesseLabel}) {
        const QImage shown = label->widget()->grab().toImage();
        const QColor background = contrast::background(shown, shown.rect());
        const double best = contrast::strongest(shown, shown.rect(), background);
        QVERIFY2(best >= 4.5,
            qPrintable(QString("the count %1 reaches only %2:1 against its background")
                           .arg(QString::fromStdString(label->caption()))
                           .arg(best)));
    }
}

void TestKippfeldU::slidersMarksStandOutInTheirBox_data()
{
    countsReadableUnderAnyPalette_data();
}

// Against what the size's box draws behind them, not only against the window.
void TestKippfeldU::slidersMarksStandOutInTheirBox()
{
    QFETCH(QPalette, palette);

    form->widget()->setPalette(palette);
    QWidget* const box = form->GroupBox1->widget();
    const QImage shown = box->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect slider = form->TrackBar1->widget()->geometry();
    // The strips left and right of the groove, where the marks stand.
    for (const QRect marks : {QRect(slider.left(), slider.top(), 10, slider.height()),
             QRect(slider.right() - 9, slider.top(), 10, slider.height())}) {
        const QRect pixels(marks.topLeft() * ratio, marks.size() * ratio);
        const QColor behind = contrast::background(shown, pixels);
        const double best = contrast::strongest(shown, pixels, behind);
        QVERIFY2(best >= 3.0, qPrintable(QString("the marks reach only %1:1 against %2").arg(best).arg(behind.name())));
    }
}

// Down the middle of the marks on either side, in the window painted whole:
// every mark as thick as a line of one logical pixel, wherever it falls; and
// along each, from its side's edge, as long as Fusion makes it, to within a
// device pixel: 3 logical pixels, and 4 at either end of the scale.
void TestKippfeldU::slidersMarksHaveOneThicknessAndLength()
{
    toolkit::processMessages();
    QWidget* const fenster = form->widget();
    const qreal ratio = fenster->devicePixelRatioF();
    const QImage shown = fenster->grab().toImage();
    QWidget* const slider = form->TrackBar1->widget();
    const QRect area(slider->mapTo(fenster, QPoint(0, 0)), slider->size());
    for (const int x : {area.left() + 3, area.right() - 3}) {
        const int spalte = qFloor((x + 0.5) * ratio);
        const int oben = qCeil(area.top() * ratio);
        const QColor dahinter = shown.pixelColor(spalte, oben);
        const auto markiert = [&](int u, int v) { return shown.pixelColor(u, v) != dahinter; };
        QList<bool> marke;
        for (int y = oben; y < qFloor((area.bottom() + 1) * ratio); ++y) {
            marke << markiert(spalte, y);
        }
        QCOMPARE(laengen(marke), QList<int>(15, std::max(1, qRound(ratio))));
        // Along the first row of each mark, both ways from the middle.
        for (int y = 0, nummer = 0; y < marke.size(); ++y) {
            if (!marke.at(y) || (y > 0 && marke.at(y - 1))) {
                continue;
            }
            int von = spalte, bis = spalte;
            while (markiert(von - 1, oben + y)) {
                --von;
            }
            while (markiert(bis + 1, oben + y)) {
                ++bis;
            }
            const int soll = nummer == 0 || nummer == 14 ? 4 : 3;
            QVERIFY2(std::abs(bis - von + 1 - soll * ratio) < 1,
                qPrintable(QString("mark %1 from the top is %2 device pixels long; %3 logical pixels at %4 are %5")
                               .arg(nummer + 1)
                               .arg(bis - von + 1)
                               .arg(soll)
                               .arg(ratio)
                               .arg(soll * ratio)));
            ++nummer;
        }
    }
}

// Along each side of "&Start"'s focus frame, in the window painted whole: a
// dot on every other logical pixel, each as wide as a line of one logical
// pixel, on the frame's edge. The frame is 36 × 19: along the top and the
// bottom 18 dots from the left corner on, down the left side 10 from the top
// corner on, down the right 8, between corners that fall between dots.
void TestKippfeldU::focusFrameIsDottedAtAnyScale()
{
    auto* const start = static_cast<QPushButton*>(form->neuButton->widget());
    QTRY_VERIFY(start->hasFocus());
    toolkit::processMessages();
    QWidget* const fenster = form->widget();
    const qreal ratio = fenster->devicePixelRatioF();
    const QImage shown = fenster->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(start);
    const QRect frame = start->style()
                            ->subElementRect(QStyle::SE_PushButtonFocusRect, &option, start)
                            .translated(start->mapTo(fenster, QPoint(0, 0)));
    QCOMPARE(frame.size(), QSize(36, 19));
    const QColor farbe = start->palette().color(QPalette::ButtonText);
    const int linie = std::max(1, qRound(ratio));
    const auto geraet = [&](QPoint logisch) {
        return QPoint(qFloor(logisch.x() * ratio + 0.5), qFloor(logisch.y() * ratio + 0.5));
    };
    // The dots along a side, from the device pixel of its first logical pixel
    // to the end of a dot on its last.
    const auto punkte = [&](QPoint von, QPoint bis) {
        const QPoint schritt = (bis - von) / std::max(std::abs(bis.x() - von.x()), std::abs(bis.y() - von.y()));
        QList<bool> punkt;
        for (QPoint p = geraet(von); p != geraet(bis) + linie * schritt; p += schritt) {
            punkt << (shown.pixelColor(p) == farbe);
        }
        return laengen(punkt);
    };
    QCOMPARE(punkte(frame.topLeft(), frame.topRight()), QList<int>(18, linie));
    QCOMPARE(punkte(frame.bottomLeft(), frame.bottomRight()), QList<int>(18, linie));
    QCOMPARE(punkte(frame.topLeft(), frame.bottomLeft()), QList<int>(10, linie));
    QCOMPARE(punkte(frame.topRight(), frame.bottomRight()), QList<int>(8, linie));
}

void TestKippfeldU::accessibleNames_data()
{
    QTest::addColumn<Getter>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("Start button") << Getter([](TForm1& f) { return f.neuButton->widget(); }) << "Start"
                                  << "";
    QTest::newRow("Ende button") << Getter([](TForm1& f) { return f.endeButton->widget(); }) << "Ende"
                                 << "";
    QTest::newRow("Tip button") << Getter([](TForm1& f) { return f.tipButton->widget(); }) << "Tip"
                                << "";
    QTest::newRow("(c) button") << Getter([](TForm1& f) { return f.CopyRightButton->widget(); }) << "(c)"
                                << "";
    QTest::newRow("yellow counter") << Getter([](TForm1& f) { return f.gelbLabel->widget(); }) << "60"
                                    << "Gelbe Felder";
    QTest::newRow("red counter") << Getter([](TForm1& f) { return f.rotLabel->widget(); }) << "4"
                                 << "Rote Felder";
    QTest::newRow("moves counter") << Getter([](TForm1& f) { return f.anzLabel->widget(); }) << "1"
                                   << "Züge";
    QTest::newRow("size shown") << Getter([](TForm1& f) { return f.groesseLabel->widget(); }) << "8"
                                << "Feldgröße";
    QTest::newRow("board") << Getter([](TForm1& f) { return f.Image1->widget(); }) << "Spielfeld"
                           << "";
    QTest::newRow("slider") << Getter([](TForm1& f) { return f.TrackBar1->widget(); }) << "Feldgröße"
                            << "";
}

void TestKippfeldU::accessibleNames()
{
    QFETCH(Getter, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    druecke(*form, QPoint(10, 10));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(*form));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void TestKippfeldU::startState()
{
    QCOMPARE(form->groesse, 8);
    QCOMPARE(form->zellBreite, 50);
    QCOMPARE(roteZellen(*form), Zellen{});
    QVERIFY(bildZeigtBrett(*form));
    QCOMPARE(text(form->gelbLabel), QString("."));
    QCOMPARE(text(form->rotLabel), QString("."));
    QCOMPARE(text(form->anzLabel), QString("0"));
    QCOMPARE(text(form->groesseLabel), QString("8"));
    QCOMPARE(form->anzahlZuege, 0);
    QVERIFY(!form->spielLaeuft);
    QVERIFY(!form->einfarbig);
}

void TestKippfeldU::boardPixels_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    const QColor B(Qt::black), W(Qt::white), Y(Qt::yellow);
    QTest::newRow("8: first cell's outline at 0") << 8 << QPoint(0, 10) << B;
    QTest::newRow("8: first cell's inside from 1") << 8 << QPoint(1, 10) << Y;
    QTest::newRow("8: first cell's inside up to 46") << 8 << QPoint(46, 46) << Y;
    QTest::newRow("8: first cell's outline at 47") << 8 << QPoint(47, 10) << B;
    QTest::newRow("8: gap at 48") << 8 << QPoint(48, 10) << W;
    QTest::newRow("8: gap at 49") << 8 << QPoint(49, 10) << W;
    QTest::newRow("8: second cell starts at 50") << 8 << QPoint(50, 10) << B;
    QTest::newRow("8: gap below the first cell") << 8 << QPoint(10, 48) << W;
    QTest::newRow("8: last cell ends at 397") << 8 << QPoint(397, 380) << B;
    QTest::newRow("8: white at 398") << 8 << QPoint(398, 380) << W;
    QTest::newRow("8: image frame at 399") << 8 << QPoint(399, 380) << B;
    QTest::newRow("8: image frame at the bottom") << 8 << QPoint(200, 399) << B;
    QTest::newRow("6: board ends at 393") << 6 << QPoint(393, 100) << B;
    QTest::newRow("6: white strip from 394") << 6 << QPoint(394, 100) << W;
    QTest::newRow("6: white strip to 398") << 6 << QPoint(398, 100) << W;
    QTest::newRow("6: white strip at the bottom") << 6 << QPoint(100, 396) << W;
    QTest::newRow("6: image frame at 399") << 6 << QPoint(399, 100) << B;
    QTest::newRow("20: 16-pixel inside from 1") << 20 << QPoint(1, 1) << Y;
    QTest::newRow("20: 16-pixel inside to 16") << 20 << QPoint(16, 16) << Y;
    QTest::newRow("20: outline at 17") << 20 << QPoint(17, 5) << B;
    QTest::newRow("20: gap at 18") << 20 << QPoint(18, 5) << W;
    QTest::newRow("20: next cell at 20") << 20 << QPoint(20, 5) << B;
    QTest::newRow("20: board ends at 397") << 20 << QPoint(397, 5) << B;
    QTest::newRow("20: white at 398") << 20 << QPoint(398, 5) << W;
    QTest::newRow("20: image frame at 399") << 20 << QPoint(399, 5) << B;
}

void TestKippfeldU::boardPixels()
{
    QFETCH(int, groesse);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    schieber(*form).setSliderPosition(groesse);

    const toolkit::Color shown = form->Image1->canvas().pixel(pixel.x(), pixel.y());
    QCOMPARE(QColor(shown.red, shown.green, shown.blue), colour);
}

void TestKippfeldU::evenAtAnyScale_data()
{
    QTest::addColumn<int>("groesse");

    for (const int groesse : {6, 8, 13, 17, 20}) {
        QTest::addRow("N = %d", groesse) << groesse;
    }
}

void TestKippfeldU::evenAtAnyScale()
{
    QFETCH(int, groesse);

    schieber(*form).setSliderPosition(groesse);
    form->umgebung(2, 2);
    toolkit::processMessages();

    QCOMPARE(form->widget()->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    const QString fehler = ungleichmaessig(*form);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

void TestKippfeldU::boardFollowsThePixelRatio_data()
{
    QTest::addColumn<int>("schritt");  // the shuffle step after which the window moves; -1: no shuffle

    QTest::newRow("a played board") << -1;
    QTest::newRow("in the middle of a shuffle") << 5;
}

// Moved to a screen of another scale, or its screen's scale changed, the
// window shows the same game drawn anew at the new ratio.
void TestKippfeldU::boardFollowsThePixelRatio()
{
    QFETCH(int, schritt);

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens.at(0)->devicePixelRatio() == screens.at(1)->devicePixelRatio()) {
        QSKIP("needs two screens of different ratios: see tst_kippfeld_u_two_screens in tests/CMakeLists.txt");
    }
    QWidget* const fenster = form->widget();
    fenster->move(screens.at(0)->geometry().topLeft() + QPoint(20, 20));
    QTRY_COMPARE(fenster->screen(), screens.at(0));
    // Qt's offscreen platform keeps a window's size in device pixels from one
    // screen to another (from Qt 6.6 on), where desktops keep the size a player sees.
    fenster->resize(465, 441);
    QTRY_COMPARE(form->Image1->width(), 400);
    QScreen* const ziel = screens.at(1);
    const auto umziehen = [&] { fenster->move(ziel->geometry().topLeft() + QPoint(20, 20)); };

    if (schritt < 0) {
        druecke(*form, zellMitte(*form, {1, 1}));
        druecke(*form, zellMitte(*form, {5, 4}));
        umziehen();
    } else {
        nachSchritt(schritt, umziehen);
        form->neuButtonClick();
    }
    QTRY_COMPARE(fenster->devicePixelRatioF(), ziel->devicePixelRatio());
    toolkit::processMessages();

    const QString fehler = ungleichmaessig(*form);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QVERIFY(bildZeigtBrett(*form));
    if (schritt < 0) {
        QCOMPARE(roteZellen(*form),
            (Zellen{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {6, 3}, {6, 4},
                {6, 5}}));
        QCOMPARE(text(form->anzLabel), QString("2"));
    } else {
        QCOMPARE(brett(*form), ersteMischungBei8Brett);
        QCOMPARE(text(form->gelbLabel) + "|" + text(form->rotLabel), QString("32|32"));
        QVERIFY(form->spielLaeuft);
    }
}

void TestKippfeldU::cellSide_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<int>("zellBreite");

    const int seiten[] = {66, 57, 50, 44, 40, 36, 33, 30, 28, 26, 25, 23, 22, 21, 20};
    for (int n = 6; n <= 20; ++n) {
        QTest::addRow("N = %d", n) << n << seiten[n - 6];
    }
}

void TestKippfeldU::cellSide()
{
    QFETCH(int, groesse);
    QFETCH(int, zellBreite);

    schieber(*form).setSliderPosition(groesse);

    QCOMPARE(form->groesse, groesse);
    QCOMPARE(form->zellBreite, zellBreite);
    QCOMPARE(text(form->groesseLabel), QString::number(groesse));
    QCOMPARE(form->zelle(groesse, groesse).links, (groesse - 1) * zellBreite);
    QCOMPARE(form->zelle(groesse, 1).oben, 0);
    QVERIFY(bildZeigtBrett(*form));
}

void TestKippfeldU::imageShapeDecidesCellSide_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("zellBreite");

    QTest::newRow("wider than high: the height decides") << QSize(565, 341) << 37;  // image 500 × 300
    QTest::newRow("higher than wide: the width decides") << QSize(315, 441) << 31;  // image 250 × 400
}

void TestKippfeldU::imageShapeDecidesCellSide()
{
    QFETCH(QSize, client);
    QFETCH(int, zellBreite);

    form->widget()->resize(client);
    QTRY_COMPARE(form->Image1->width(), client.width() - 65);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Home);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_PageDown);

    QCOMPARE(form->groesse, 8);
    QCOMPARE(form->zellBreite, zellBreite);
    QCOMPARE(form->Image1->canvas().picture().deviceIndependentSize().toSize(),
        QSize(400, 400));  // kept from the first draw
    QCOMPARE(form->Image1->canvas().pixel(zellBreite - 1, 5), toolkit::colors::white);
    QCOMPARE(form->Image1->canvas().pixel(zellBreite, 5), toolkit::colors::black);
    QVERIFY(bildZeigtBrett(*form));
}

void TestKippfeldU::imageShowsItsBackgroundBeyondThePicture_data()
{
    QTest::addColumn<QSize>("client");

    QTest::newRow("wider: beside the picture") << QSize(565, 441);  // image 500 × 400
    QTest::newRow("higher: below the picture") << QSize(465, 541);  // image 400 × 500
    QTest::newRow("both: beside it, below it and across the corner") << QSize(565, 541);  // image 500 × 500
}

// The picture keeps its first size as the window grows: the image, painted
// anew, shows it pixel for pixel at its top-left corner and its own
// background beyond it.
void TestKippfeldU::imageShowsItsBackgroundBeyondThePicture()
{
    QFETCH(QSize, client);

    QWidget* const bild = form->Image1->widget();
    form->widget()->resize(client);
    QTRY_COMPARE(bild->size(), client - QSize(65, 41));

    // Painted as into the window, at the window's ratio.
    const QImage gezeigt = bild->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage picture = form->Image1->canvas().picture();
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(400, 400));  // kept from the first draw
    QCOMPARE(picture.devicePixelRatio(), gezeigt.devicePixelRatio());
    picture.setDevicePixelRatio(1);
    QImage soll(gezeigt.size(), QImage::Format_RGB32);
    soll.fill(bild->palette().color(bild->backgroundRole()));
    QPainter(&soll).drawImage(0, 0, picture);
    for (int y = 0; y < soll.height(); ++y) {
        for (int x = 0; x < soll.width(); ++x) {
            if (gezeigt.pixel(x, y) != soll.pixel(x, y)) {
                QFAIL(qPrintable(
                    QString("at (%1, %2), %3 the picture of %4 × %5 device pixels, the image shows %6, not %7")
                        .arg(x)
                        .arg(y)
                        .arg(picture.rect().contains(x, y) ? "on" : "beyond")
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(gezeigt.pixelColor(x, y).name(), soll.pixelColor(x, y).name())));
            }
        }
    }
}

void TestKippfeldU::sliderResetsEveryCellInUse()
{
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_End);
    for (const Zelle& zelle : ersteMischungBei8) {
        form->umgebung(zelle.first * 2, zelle.second * 2);
    }
    QVERIFY(!roteZellen(*form).empty());

    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Home);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_PageDown);
    QCOMPARE(form->groesse, 8);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_End);

    QCOMPARE(form->groesse, 20);
    QCOMPARE(roteZellen(*form), Zellen{});
    QVERIFY(bildZeigtBrett(*form));
    QVERIFY(!form->einfarbig);
}

void TestKippfeldU::everySliderNotificationResets_data()
{
    QTest::addColumn<int>("von");
    QTest::addColumn<Bedienung>("drueckt");  // before the board is played
    QTest::addColumn<Bedienung>("laesstLos");  // after
    QTest::addColumn<int>("groesse");

    const Bedienung nichts = [](TForm1&) {};
    QTest::newRow("Up at 6, which cannot move")
        << 6 << nichts << Bedienung([](TForm1& f) { QTest::keyClick(f.TrackBar1->widget(), Qt::Key_Up); }) << 6;
    QTest::newRow("Down at 20, which cannot move")
        << 20 << nichts << Bedienung([](TForm1& f) { QTest::keyClick(f.TrackBar1->widget(), Qt::Key_Down); }) << 20;
    QTest::newRow("the release of a key")
        << 8 << Bedienung([](TForm1& f) { QTest::keyPress(f.TrackBar1->widget(), Qt::Key_Down); })
        << Bedienung([](TForm1& f) { QTest::keyRelease(f.TrackBar1->widget(), Qt::Key_Down); }) << 9;
    QTest::newRow("the release of a press on the channel")
        << 8
        << Bedienung([](TForm1& f) { QTest::mousePress(f.TrackBar1->widget(), Qt::LeftButton, {}, QPoint(22, 320)); })
        << Bedienung([](TForm1& f) { QTest::mouseRelease(f.TrackBar1->widget(), Qt::LeftButton, {}, QPoint(22, 320)); })
        << 10;
}

void TestKippfeldU::everySliderNotificationResets()
{
    QFETCH(int, von);
    QFETCH(Bedienung, drueckt);
    QFETCH(Bedienung, laesstLos);
    QFETCH(int, groesse);

    schieber(*form).setSliderPosition(von);
    drueckt(*form);
    druecke(*form, QPoint(10, 10));
    form->spielLaeuft = true;  // no shuffle, whose message handling could let the channel repeat
    laesstLos(*form);

    QCOMPARE(form->groesse, groesse);
    QCOMPARE(text(form->groesseLabel), QString::number(groesse));
    QCOMPARE(roteZellen(*form), Zellen{});
    QVERIFY(bildZeigtBrett(*form));
    QVERIFY(!form->spielLaeuft);
}

void TestKippfeldU::sliderKeepsTheCounters()
{
    for (int k = 0; k < 3; ++k) {
        druecke(*form, QPoint(75, 75));
    }
    QCOMPARE(text(form->gelbLabel), QString("55"));
    QCOMPARE(text(form->rotLabel), QString("9"));

    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Down);

    QCOMPARE(text(form->groesseLabel), QString("9"));
    QCOMPARE(text(form->anzLabel), QString("3"));
    QCOMPARE(text(form->gelbLabel), QString("55"));
    QCOMPARE(text(form->rotLabel), QString("9"));
    QCOMPARE(roteZellen(*form), Zellen{});

    druecke(*form, QPoint(1, 1));
    QCOMPARE(text(form->anzLabel), QString("4"));
    QCOMPARE(text(form->gelbLabel), QString("77"));
    QCOMPARE(text(form->rotLabel), QString("4"));
}

void TestKippfeldU::umgebung_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<Zellen>("rot");

    QTest::newRow("interior: 9 cells") << 4 << 4
                                       << Zellen{
                                              {3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}};
    QTest::newRow("edge: 6 cells") << 1 << 4 << Zellen{{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}};
    QTest::newRow("corner: 4 cells") << 1 << 1 << Zellen{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    QTest::newRow("far corner: 4 cells") << 8 << 8 << Zellen{{7, 7}, {7, 8}, {8, 7}, {8, 8}};
    QTest::newRow("one column beyond") << 9 << 3 << Zellen{{8, 2}, {8, 3}, {8, 4}};
    QTest::newRow("one column beyond, at the top") << 9 << 1 << Zellen{{8, 1}, {8, 2}};
    QTest::newRow("one beyond both ways") << 9 << 9 << Zellen{{8, 8}};
    QTest::newRow("column 0") << 0 << 5 << Zellen{{1, 4}, {1, 5}, {1, 6}};
    QTest::newRow("two columns beyond") << 10 << 4 << Zellen{};
    QTest::newRow("two rows before") << 4 << -1 << Zellen{};
    QTest::newRow("far away") << -100000 << 100000 << Zellen{};
}

void TestKippfeldU::umgebung()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(Zellen, rot);

    form->umgebung(a, b);

    QCOMPARE(roteZellen(*form), rot);
    QVERIFY(bildZeigtBrett(*form));
}

void TestKippfeldU::sameMoveTwiceRestores()
{
    form->umgebung(1, 1);
    form->umgebung(4, 4);
    const QStringList vorher = brett(*form);

    form->umgebung(4, 5);
    form->umgebung(4, 5);

    QCOMPARE(brett(*form), vorher);
    QVERIFY(bildZeigtBrett(*form));
}

// Every cell flipped and the board shuffled: a repaint paints no more
// rectangles than it does on a fresh board, as the surface keeps only what
// still shows.
void TestKippfeldU::aLongGameCostsWhatAFreshBoardDoes()
{
    schieber(*form).setSliderPosition(20);
    const int frisch = rechteckeDesBretts(*form);

    for (int i = 1; i <= 20; ++i) {
        for (int j = 1; j <= 20; ++j) {
            form->umgebung(i, j);
        }
    }
    form->neuButtonClick();

    const int gespielt = rechteckeDesBretts(*form);
    QVERIFY2(gespielt <= frisch,
        qPrintable(
            QString("a repaint paints %1 rectangles after 460 moves, %2 on a fresh board").arg(gespielt).arg(frisch)));
}

void TestKippfeldU::anzahlGelb_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<QList<Zelle>>("zuege");
    QTest::addColumn<int>("gelb");
    QTest::addColumn<bool>("einfarbig");

    QTest::newRow("all yellow at 8") << 8 << QList<Zelle>{} << 64 << true;
    QTest::newRow("a corner move at 8") << 8 << QList<Zelle>{{1, 1}} << 60 << false;
    QTest::newRow("all red at 6") << 6 << QList<Zelle>{{2, 2}, {2, 5}, {5, 2}, {5, 5}} << 0 << true;
    QTest::newRow("all but one red at 6") << 6 << QList<Zelle>{{2, 2}, {2, 5}, {5, 2}, {5, 5}, {7, 7}} << 1 << false;
    QTest::newRow("all yellow at 20") << 20 << QList<Zelle>{} << 400 << true;
    QTest::newRow("one red at 20") << 20 << QList<Zelle>{{21, 21}} << 399 << false;
}

void TestKippfeldU::anzahlGelb()
{
    QFETCH(int, groesse);
    QFETCH(QList<Zelle>, zuege);
    QFETCH(int, gelb);
    QFETCH(bool, einfarbig);

    schieber(*form).setSliderPosition(groesse);
    for (const Zelle& zug : zuege) {
        form->umgebung(zug.first, zug.second);
    }
    form->einfarbig = !einfarbig;

    QCOMPARE(form->anzahlGelb(), gelb);
    QCOMPARE(form->einfarbig, einfarbig);
}

void TestKippfeldU::firstAndSecondShuffle()
{
    form->neuButtonClick();

    QCOMPARE(brett(*form), ersteMischungBei8Brett);
    QCOMPARE(text(form->gelbLabel), QString("32"));
    QCOMPARE(text(form->rotLabel), QString("32"));
    QCOMPARE(ticks, 2U * 24U);
    QVERIFY(bildZeigtBrett(*form));
    QCOMPARE(form->anzahlZuege, 0);
    QCOMPARE(text(form->anzLabel), QString("0"));

    form->neuButtonClick();
    QCOMPARE(text(form->gelbLabel), QString("27"));
    QCOMPARE(text(form->rotLabel), QString("37"));
}

void TestKippfeldU::everyShuffleStepIsPainted()
{
    PaintCounter zaehler(*form->Image1->widget());
    QList<int> bilderBeimLesen;
    beiTick = [&](std::uint32_t) { bilderBeimLesen << zaehler.paints; };

    // The hardest case: the corner press leaves a repaint pending and the
    // counters at 60 and 4, which the shuffle's first move, (1, 1), shows
    // again; and the shuffle is entered from a posted event, as a screen
    // reader's press on a button arrives.
    druecke(*form, QPoint(10, 10));
    form->Image1->widget()->update();
    posteKlick(form->neuButton);
    QTRY_VERIFY(form->spielLaeuft);

    // Each step reads the counter once after its move and once after
    // handling the messages that paint it.
    QCOMPARE(bilderBeimLesen.size(), 2 * 24);
    for (int schritt = 0; schritt < 24; ++schritt) {
        QVERIFY2(bilderBeimLesen.at(2 * schritt + 1) > bilderBeimLesen.at(2 * schritt),
            qPrintable(QString("step %1 was not painted before the next").arg(schritt + 1)));
    }
}

void TestKippfeldU::pressFindsCell_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Zellen>("rot");

    QTest::newRow("(399, 0) at 8 is column 8, row 1")
        << 8 << QPoint(399, 0) << Qt::LeftButton << Zellen{{7, 1}, {7, 2}, {8, 1}, {8, 2}};
    QTest::newRow("(397, 10) at 6 is column 7") << 6 << QPoint(397, 10) << Qt::LeftButton << Zellen{{6, 1}, {6, 2}};
    QTest::newRow("X = -10 truncates to column 1")
        << 8 << QPoint(-10, 10) << Qt::LeftButton << Zellen{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    QTest::newRow("X = -60 is column 0") << 8 << QPoint(-60, 75) << Qt::LeftButton << Zellen{{1, 1}, {1, 2}, {1, 3}};
    QTest::newRow("two columns beyond flips nothing") << 8 << QPoint(460, 75) << Qt::LeftButton << Zellen{};
    QTest::newRow("right button acts alike")
        << 8 << QPoint(175, 175) << Qt::RightButton
        << Zellen{{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}};
    QTest::newRow("middle button acts alike")
        << 8 << QPoint(175, 175) << Qt::MiddleButton
        << Zellen{{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}};
}

void TestKippfeldU::pressFindsCell()
{
    QFETCH(int, groesse);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Zellen, rot);

    schieber(*form).setSliderPosition(groesse);
    druecke(*form, at, button);

    QCOMPARE(roteZellen(*form), rot);
    QVERIFY(bildZeigtBrett(*form));
    QCOMPARE(form->anzahlZuege, 1);
    QCOMPARE(text(form->anzLabel), QString("1"));
    QCOMPARE(text(form->gelbLabel), QString::number(groesse * groesse - int(rot.size())));
    QCOMPARE(text(form->rotLabel), QString::number(rot.size()));
}

void TestKippfeldU::doubleClickIsTwoMoves()
{
    // What X delivers for a double click: press, release, double click, release.
    QWidget* image = form->Image1->widget();
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(75, 75));
    QTest::mouseDClick(image, Qt::LeftButton, {}, QPoint(75, 75));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(75, 75));

    QCOMPARE(form->anzahlZuege, 2);
    QCOMPARE(text(form->anzLabel), QString("2"));
    QCOMPARE(roteZellen(*form), Zellen{});
}

void TestKippfeldU::win_data()
{
    QTest::addColumn<QList<Zelle>>("zuege");
    QTest::addColumn<QString>("farbe");

    QTest::newRow("all yellow") << ersteMischungBei8 << "64|0";
    // Centres 2, 5 and 8 tile the board with 3 × 3 blocks: together they turn every cell.
    const QList<Zelle> alleUmdrehen{{2, 2}, {2, 5}, {2, 8}, {5, 2}, {5, 5}, {5, 8}, {8, 2}, {8, 5}, {8, 8}};
    QTest::newRow("all red") << alleUmdrehen + ersteMischungBei8 << "0|64";
}

void TestKippfeldU::win()
{
    QFETCH(QList<Zelle>, zuege);
    QFETCH(QString, farbe);

    form->neuButtonClick();
    QVERIFY(form->spielLaeuft);
    QString zaehlerBeiMeldung;
    beiMeldung = [&] {
        zaehlerBeiMeldung = text(form->anzLabel) + "|" + text(form->gelbLabel) + "|" + text(form->rotLabel);
        QVERIFY(form->spielLaeuft);  // cleared only once the message is closed
    };
    for (const Zelle& zug : zuege) {
        QCOMPARE(meldungen.size(), 0);
        druecke(*form, zellMitte(*form, zug));
    }

    const QString anzahl = QString::number(zuege.size());
    QCOMPARE(meldungen, QStringList{"plain|tst_kippfeld_u|Gratuliere, du hast es geschaftt in " + anzahl + " Zügen!"});
    QCOMPARE(zaehlerBeiMeldung, anzahl + "|" + farbe);
    QVERIFY(!form->spielLaeuft);

    druecke(*form, QPoint(10, 10));
    druecke(*form, QPoint(10, 10));
    QCOMPARE(meldungen.size(), 1);
    QVERIFY(form->einfarbig);
    QCOMPARE(text(form->anzLabel), QString::number(zuege.size() + 2));
}

void TestKippfeldU::congratulation_data()
{
    QTest::addColumn<bool>("spielVorher");  // a game runs when the row begins
    QTest::addColumn<QString>("wann");
    QTest::addColumn<bool>("gewonnen");  // the last press leaves one colour
    QTest::addColumn<int>("gratuliertBei");  // the count congratulated on, or 0 for none

    for (const bool spielVorher : {false, true}) {
        for (const bool gewonnen : {false, true}) {
            const QString spiel = spielVorher ? "game running" : "no game";
            const QString ende = gewonnen ? "one colour" : "two colours";
            QTest::addRow("%s, no new start, %s", qPrintable(spiel), qPrintable(ende))
                << spielVorher << "ohne Start" << gewonnen << (spielVorher && gewonnen ? 24 : 0);
            // "&Start" marks its game running only once its shuffle is done.
            QTest::addRow("%s, press during a shuffle, %s", qPrintable(spiel), qPrintable(ende))
                << spielVorher << "beim Mischen" << gewonnen << (spielVorher && gewonnen ? 1 : 0);
            QTest::addRow("%s, presses after a shuffle, %s", qPrintable(spiel), qPrintable(ende))
                << spielVorher << "nach dem Mischen" << gewonnen << (gewonnen ? 24 : 0);
        }
    }
    QTest::newRow("a game the slider ended, one colour") << true << "nach dem Schieber" << true << 0;
}

void TestKippfeldU::congratulation()
{
    QFETCH(bool, spielVorher);
    QFETCH(QString, wann);
    QFETCH(bool, gewonnen);
    QFETCH(int, gratuliertBei);

    // With the generator at 0 every shuffle at 8 makes the moves of ersteMischungBei8,
    // so replaying them solves it, and its first step alone is undone by a press at (1, 1).
    const auto loesen = [this](qsizetype zuege) {
        for (qsizetype k = 0; k < zuege; ++k) {
            druecke(*form, zellMitte(*form, ersteMischungBei8.at(k)));
        }
    };
    const qsizetype alleZuege = gewonnen ? ersteMischungBei8.size() : 1;
    if (spielVorher) {
        form->neuButtonClick();
        zufallsStand = 0;
    }
    bool einfarbigNachDruck = false;
    if (wann == "ohne Start") {
        if (spielVorher) {
            loesen(alleZuege);
        } else {
            druecke(*form, QPoint(10, 10));
            druecke(*form, gewonnen ? QPoint(10, 10) : QPoint(200, 200));
        }
        einfarbigNachDruck = form->einfarbig;
    } else if (wann == "beim Mischen") {
        nachSchritt(0, [&] {
            druecke(*form, gewonnen ? QPoint(10, 10) : QPoint(200, 200));
            einfarbigNachDruck = form->einfarbig;
        });
        form->neuButtonClick();
    } else if (wann == "nach dem Mischen") {
        form->neuButtonClick();
        loesen(alleZuege);
        einfarbigNachDruck = form->einfarbig;
    } else {
        QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Up);
        QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Down);
        druecke(*form, QPoint(10, 10));
        druecke(*form, QPoint(10, 10));
        einfarbigNachDruck = form->einfarbig;
    }

    QCOMPARE(einfarbigNachDruck, gewonnen);
    const QStringList gratuliert{
        "plain|tst_kippfeld_u|Gratuliere, du hast es geschaftt in " + QString::number(gratuliertBei) + " Zügen!"};
    QCOMPARE(meldungen, gratuliertBei > 0 ? gratuliert : QStringList{});
}

void TestKippfeldU::startLeavesMovesLabel()
{
    form->neuButtonClick();
    for (int k = 0; k < 5; ++k) {
        druecke(*form, QPoint(380, 380));
    }
    QCOMPARE(text(form->anzLabel), QString("5"));

    form->neuButtonClick();
    QCOMPARE(form->anzahlZuege, 0);
    QCOMPARE(text(form->anzLabel), QString("5"));
    QVERIFY(form->spielLaeuft);

    druecke(*form, QPoint(380, 380));
    QCOMPARE(text(form->anzLabel), QString("1"));
}

void TestKippfeldU::tipAndNotice()
{
    druecke(*form, QPoint(10, 10));
    const QStringList vorher = brett(*form);

    form->tipButtonClick();
    form->CopyRightButtonClick();

    QCOMPARE(meldungen.size(), 2);
    QCOMPARE(meldungen.at(0), QString("plain|tst_kippfeld_u|Mache das Feld wieder einfarbig!"));
    const QStringList notiz = meldungen.at(1).split('|');
    QCOMPARE(notiz.at(0), QString("information"));
    QCOMPARE(notiz.at(1), QString("Informationen"));
    const QStringList zeilen = notiz.at(2).split('\n');
    QCOMPARE(zeilen.size(), 5);
    QVERIFY(zeilen.at(0).startsWith("     C") && zeilen.at(0).contains("Kippfeld"));
    QVERIFY(zeilen.at(1).startsWith("        ") && !zeilen.at(1).startsWith("         "));
    QVERIFY(zeilen.at(2).startsWith("       ") && !zeilen.at(2).startsWith("        "));
    QCOMPARE(zeilen.at(3), QString());
    QVERIFY(zeilen.at(4).endsWith("@example.org") && !zeilen.at(4).startsWith(' '));

    QCOMPARE(brett(*form), vorher);
    QCOMPARE(form->anzahlZuege, 1);
}

void TestKippfeldU::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Alt+T shows the hint") << int(Qt::Key_T) << int(Qt::AltModifier) << "hint";
    QTest::newRow("t alone shows the hint") << int(Qt::Key_T) << 0 << "hint";
    QTest::newRow("S alone starts a game") << int(Qt::Key_S) << int(Qt::ShiftModifier) << "game";
    QTest::newRow("Alt+S starts a game") << int(Qt::Key_S) << int(Qt::AltModifier) << "game";
}

void TestKippfeldU::accessKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);

    form->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->widget()));
    form->CopyRightButton->widget()->setFocus();
    QTest::keyClick(form->CopyRightButton->widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(meldungen.size(), effect == "hint" ? 1 : 0);
    QCOMPARE(form->spielLaeuft, effect == "game");
}

void TestKippfeldU::arrowKeyOnAButtonKeepsTheGame_data()
{
    QTest::addColumn<Getter>("button");
    QTest::addColumn<int>("key");

    // Each moves the focus to the slider while it is down; its release then goes there.
    QTest::newRow("Left on &Start") << Getter([](TForm1& f) { return f.neuButton->widget(); }) << int(Qt::Key_Left);
    QTest::newRow("Right on (c)") << Getter([](TForm1& f) { return f.CopyRightButton->widget(); })
                                  << int(Qt::Key_Right);
}

void TestKippfeldU::arrowKeyOnAButtonKeepsTheGame()
{
    QFETCH(Getter, button);
    QFETCH(int, key);

    form->neuButtonClick();
    const QStringList gemischt = brett(*form);
    form->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->widget()));
    button(*form)->setFocus();

    // The window system hands each event to the control with the focus at that moment.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), form->TrackBar1->widget());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(brett(*form), gemischt);
    QVERIFY(form->spielLaeuft);
    QCOMPARE(form->groesse, 8);
}

void TestKippfeldU::pressWithoutCellSide()
{
    // An image lower than the board's 8 rows, in a window as narrow as the
    // window system lets it be (Windows keeps a least width).
    form->widget()->resize(std::max(65 + 5, form->widget()->minimumWidth()), 41 + 5);
    QTRY_COMPARE(form->Image1->height(), 5);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Down);
    QCOMPARE(form->zellBreite, 0);
    druecke(*form, QPoint(0, 0));
    druecke(*form, QPoint(-3, 7));

    QCOMPARE(form->anzahlZuege, 2);
    QCOMPARE(text(form->anzLabel), QString("2"));
    QCOMPARE(text(form->gelbLabel), QString("81"));
    QCOMPARE(text(form->rotLabel), QString("0"));

    form->widget()->resize(465, 441);
    QTRY_COMPARE(form->Image1->width(), 400);
    QTest::keyClick(form->TrackBar1->widget(), Qt::Key_Up);
    QCOMPARE(form->zellBreite, 50);
    druecke(*form, QPoint(10, 10));
    QCOMPARE(roteZellen(*form), (Zellen{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    QVERIFY(bildZeigtBrett(*form));
}

void TestKippfeldU::startDuringShuffle_data()
{
    QTest::addColumn<int>("schritt");
    QTest::addColumn<QStringList>("brett");

    // The inner shuffle's 24 moves, then what the outer one had left, drawn on from the inner one.
    QTest::newRow("after the first step: 23 left")
        << 0
        << QStringList{"RYRYYRRY", "YYYRYYYR", "YRRYRYYY", "RYYRYRYY", "RRRYRRYR", "RRRRRYRR", "RYYRYRRR", "YRYRRYYR"};
    QTest::newRow("after step 11: 13 left")
        << 10
        << QStringList{"RRYYRYYR", "YRRRYYYY", "YRRRRYYR", "RYYYRYYY", "RRRRRRRR", "YYRYRYYR", "YRRYRRRR", "RYRYYYYR"};
    QTest::newRow("after the last step: none left")
        << 23
        << QStringList{"RYRRRYYR", "RRRYRRRY", "RRRRRYRR", "YRRRRYRY", "YYRYYRYY", "RRRRYYYR", "RRYRYRYR", "RRYRRRYY"};
}

void TestKippfeldU::startDuringShuffle()
{
    QFETCH(int, schritt);
    QFETCH(QStringList, brett);

    form->neuButtonClick();
    druecke(*form, QPoint(10, 10));
    nachSchritt(schritt, [this] { posteKlick(form->neuButton); });
    form->neuButtonClick();

    QCOMPARE(ticks, 2U * (24 + 24 + 24));
    QCOMPARE(form->anzahlZuege, 0);
    QVERIFY(form->spielLaeuft);
    QCOMPARE(form->mischTiefe, 0);
    QCOMPARE(::brett(*form), brett);
    QVERIFY(bildZeigtBrett(*form));
}

void TestKippfeldU::sliderDuringShuffle_data()
{
    QTest::addColumn<int>("schritt");
    QTest::addColumn<QStringList>("brett");
    QTest::addColumn<bool>("farbenBleiben");

    QTest::newRow("18 steps left, drawn from 20")
        << 5
        << QStringList{"YYYYYYYYYRYYRYYRRRYY", "YRRRYYYYRYRYRYYRRRYY", "YRRRYYYYRRRYYYYYYYYY", "YRRRYYYYYYYYYYYYYYYY",
               "RRRYYYYYRRRYYYYRYYRY", "RRYRRYYYRRRYYRYRRYRY", "RRYRRYYYYYYYYRYRRRYR", "YYRRRYYYYYYYYRYYRRRR",
               "YYYYYYYYYYYYYYYYYRRR", "YYYYYYYYYYYYYYYYYYYY", "YYYYYYYYYYYYYYYYYYYY", "YYYYYYYYYYYYYYYYYYYY",
               "YYYYYYYYYYYYYYRRRYYY", "YYYYYYYYYYYYYYRRRYYY", "YYYYYYYYYYYYYYRRRYYY", "RRRYYYYYYYYYRRRYYYYY",
               "RRRYYYYYRRRYRRRYYYYY", "RRRYYYYYRRRYRRRYYYYY", "YYYYYYYYRRRYYYRRRYYY", "YYYYYYYYYYYYYYRRRYYY"}
        << false;
    QTest::newRow("none left: all yellow, old colour counts") << 23 << QStringList(20, QString(20, 'Y')) << true;
}

void TestKippfeldU::sliderDuringShuffle()
{
    QFETCH(int, schritt);
    QFETCH(QStringList, brett);
    QFETCH(bool, farbenBleiben);

    QString farbenVorher;
    nachSchritt(schritt, [&] {
        farbenVorher = text(form->gelbLabel) + "|" + text(form->rotLabel);
        posteTaste(form->TrackBar1->widget(), Qt::Key_End);
    });
    form->neuButtonClick();

    QCOMPARE(form->groesse, 20);
    QCOMPARE(text(form->groesseLabel), QString("20"));
    QVERIFY(form->spielLaeuft);
    QCOMPARE(::brett(*form), brett);
    QVERIFY(bildZeigtBrett(*form));
    QCOMPARE(text(form->gelbLabel) + "|" + text(form->rotLabel) == farbenVorher, farbenBleiben);
}

void TestKippfeldU::nestingIsBounded()
{
    int gepostet = 0;
    int tiefste = 0;
    beiTick = [&](std::uint32_t) {
        tiefste = std::max(tiefste, form->mischTiefe);
        if (gepostet < MaxMischTiefe + 8) {
            ++gepostet;
            posteKlick(form->neuButton);
        }
    };
    form->neuButtonClick();
    beiTick = nullptr;
    toolkit::processMessages();

    QCOMPARE(tiefste, MaxMischTiefe);
    QCOMPARE(form->mischTiefe, 0);
    QCOMPARE(ticks, 2U * 24U * MaxMischTiefe);  // the starts beyond the bound shuffled nothing
    QVERIFY(form->spielLaeuft);
}

void TestKippfeldU::endDuringShuffleFinishesIt()
{
    beiTick = [this](std::uint32_t gelesen) {
        if (gelesen == 7) {
            posteKlick(form->endeButton);
        }
        if (gelesen == 21) {
            QVERIFY(toolkit::terminated());
            QVERIFY(form->widget()->isVisible());
            posteKlick(form->tipButton);
            postePress(*form, QPoint(380, 380));
        }
    };
    form->neuButtonClick();

    QCOMPARE(ticks, 2U * 24U);
    QCOMPARE(meldungen, QStringList{});
    QCOMPARE(form->anzahlZuege, 0);
    QCOMPARE(text(form->anzLabel), QString("1"));  // input is still handled meanwhile
    QVERIFY(form->spielLaeuft);
}

KIPPFELD_TEST_MAIN(TestZufallUndWarten, TestKippfeldU)
#include "tst_kippfeld_u.moc"
