// Runs a Qt Test class inside the toolkit's own application object.
#pragma once

#include "toolkit/application.h"

#include <QTest>

#define KIPPFELD_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        toolkit::Application application(argc, argv);                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
