// The game's pace on a real X server: the shuffle against the tick counter,
// and a move from the press to the repainted board.
//   cmake --build --preset dev --target benchmark
#include "gamefixture.h"
#include "toolkit/application.h"
#include "toolkit/ticks.h"

#include <QElapsedTimer>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

constexpr double tickMs = 1000.0 / 64;

}  // namespace

class BenchGame : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    void setSize(int groesse)
    {
        static_cast<QSlider*>(form->TrackBar1->widget())->setSliderPosition(groesse);
        QCOMPARE(form->groesse, groesse);
    }

private slots:
    void init()
    {
        form = openGame();
    }

    void cleanup() { form.reset(); }

    void shuffleTicks_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::newRow("N = 8") << 8;
        QTest::newRow("N = 20") << 20;
    }

    // Goal: 3 · N ticks, ± 1 for where in its tick the shuffle began.
    void shuffleTicks()
    {
        QFETCH(int, groesse);
        setSize(groesse);
        const std::uint32_t before = toolkit::tickCount();
        form->neuButtonClick();
        const std::uint32_t after = toolkit::tickCount();
        const double ticks = std::round((after - before) / tickMs);
        qInfo("N = %d: %.0f ticks for %d steps", groesse, ticks, 3 * groesse);
        QTest::setBenchmarkResult(ticks, QTest::Events);
    }

    void stepCost_data() { shuffleTicks_data(); }

    // One step's work, waiting aside: a counter that has always moved on.
    // Goal: under 5 % of a tick.
    void stepCost()
    {
        QFETCH(int, groesse);
        setSize(groesse);
        std::uint32_t fakeTicks = 0;
        toolkit::TickSource real = toolkit::replaceTickSource([&fakeTicks] { return ++fakeTicks; });
        QElapsedTimer watch;
        qint64 nanoseconds = 0;
        int shuffles = 0;
        QBENCHMARK
        {
            watch.start();
            form->zufallsdreher();
            nanoseconds += watch.nsecsElapsed();
            ++shuffles;
        }
        toolkit::replaceTickSource(std::move(real));
        const double stepMs = nanoseconds / 1e6 / shuffles / (3 * groesse);
        qInfo("N = %d: one step %.3f ms, %.1f %% of a tick", groesse, stepMs, 100 * stepMs / tickMs);
    }

    void moveCost_data() { shuffleTicks_data(); }

    // From the press to the board repainted and handed to the X server.
    // Goal: well under a 60 Hz frame (16.7 ms).
    void moveCost()
    {
        QFETCH(int, groesse);
        setSize(groesse);
        QWidget* image = form->Image1->widget();
        const QPoint centre = image->rect().center();
        QBENCHMARK
        {
            QTest::mouseClick(image, Qt::LeftButton, {}, centre);
            toolkit::processMessages();
        }
    }
};

int main(int argc, char** argv)
{
    toolkit::Application application(argc, argv);
    BenchGame bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_game.moc"
