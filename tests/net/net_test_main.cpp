// The network adapters run their requests on a Qt event loop, which needs an application object;
// they draw nothing, so a core application is enough.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
