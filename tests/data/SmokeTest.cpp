/*
 * Checks that the tests run with a QApplication in place.
 */
#include <gtest/gtest.h>
#include <QApplication>

TEST(Szkielet, AplikacjaIstnieje)
{
    EXPECT_NE(QApplication::instance(), nullptr);
}
