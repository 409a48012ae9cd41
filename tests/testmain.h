// Runs Qt Test classes, one after another, inside the toolkit's own application object.
#pragma once

#include "toolkit/application.h"

#include <QTest>

#include <algorithm>
#include <span>
#include <vector>

namespace testmain {

// Whether a command-line argument ("name" or "name:tag") names a test function of the class.
inline bool namesFunctionOf(const QMetaObject& meta, const char* argument)
{
    return meta.indexOfMethod(QByteArray(argument).split(':').first() + "()") >= 0;
}

// Non-zero when any class failed. Functions named on the command line run in
// the class that has them; the other classes are left out.
template <class... TestClasses> int runAll(int argc, char** argv)
{
    const std::span<char*> arguments(argv + 1, argv + argc);
    const auto named = [&](const QMetaObject& meta) {
        return std::ranges::any_of(arguments, [&](const char* argument) { return namesFunctionOf(meta, argument); });
    };
    const bool anyNamed = (named(TestClasses::staticMetaObject) || ...);
    // Qt Test's crash handler, installed by every run, would chain a later
    // run's handler to an earlier one's, which returns into the fault again:
    // a crash then repeats until the time limit. Only the first run has one.
    std::vector<char*> withoutCrashHandler(argv, argv + argc);
    char noCrashHandler[] = "-nocrashhandler";
    withoutCrashHandler.push_back(noCrashHandler);
    bool first = true;
    int failed = 0;
    const auto run = [&](auto&& test) {
        if (!anyNamed || named(test.staticMetaObject)) {
            failed |= first ? QTest::qExec(&test, argc, argv)
                            : QTest::qExec(&test, int(withoutCrashHandler.size()), withoutCrashHandler.data());
            first = false;
        }
    };
    (run(TestClasses{}), ...);
    return failed;
}

}  // namespace testmain

#define KIPPFELD_TEST_MAIN(...)                                                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        toolkit::Application application(argc, argv);                                                                  \
        return testmain::runAll<__VA_ARGS__>(argc, argv);                                                              \
    }
