// The runner itself: a unit whose later test class crashes ends at once, as a
// failure, instead of returning into the fault until its time limit.
#include "testmain.h"

class ComesFirst : public QObject {
    Q_OBJECT

private slots:
    void passes() { QVERIFY(QCoreApplication::instance()); }
};

class Crashes : public QObject {
    Q_OBJECT

private slots:
    // A fault that a signal handler returning into it would raise again.
    void dividesByZero()
    {
        volatile int one = 1;
        volatile int zero = 0;
        QCOMPARE(one / zero, 0);
    }
};

KIPPFELD_TEST_MAIN(ComesFirst, Crashes)
#include "tst_testmain.moc"
