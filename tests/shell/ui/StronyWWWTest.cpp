// Web pages handed to the browser: only web addresses go, and a page nothing opens is reported with its
// address.
#include "common/ZapisKomunikatow.h"
#include "shell/StronyWWW.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace {

using Zapis = wspolne::ZapisKomunikatow;

TEST(StronyWWW, OtwieraTylkoAdresyStronIMowiGdyNieMaPrzegladarki)
{
    const struct {
        const char* adres;
        bool przegladarka;  // what the desktop answers
        bool doPrzegladarki;
        bool otwarta;
    } przypadki[] = {
        {"https://www.vantiro.pl/mirovel/pomoc", true, true, true},
        {"http://www.vantiro.pl/", true, true, true},
        {"https://www.vantiro.pl/mirovel/pomoc", false, true, false},
        {"file:///etc/passwd", true, false, false},
        {"/usr/bin/xterm", true, false, false},
        {"javascript:alert(1)", true, false, false},
        {"https://", true, false, false},
    };
    for (const auto& p : przypadki) {
        QStringList doPrzegladarki;
        // The lambda holds references to this pass's list and row, so a new one is installed on
        // each pass.
        mir::UstawOtwieraczStron([&](const QString& a) {
            doPrzegladarki << a;
            return p.przegladarka;
        });
        Zapis z;
        const QString adres = QString::fromLatin1(p.adres);
        EXPECT_EQ(mir::OtworzStroneWWW(adres, &z), p.otwarta) << p.adres;
        // The count tells a refused address (0 calls) from one the browser could not open (1
        // call); both return false.
        EXPECT_EQ(doPrzegladarki.size(), p.doPrzegladarki ? 1 : 0) << p.adres;
        EXPECT_EQ(z.pokazane, p.otwarta ? QStringList()
                                        : QStringList{QStringLiteral("Nie można otworzyć strony internetowej:\n") + adres})
            << p.adres;
    }
    // Replaces the last lambda, whose references point at locals of a finished loop pass.
    mir::UstawOtwieraczStron(nullptr);
}

}  // namespace
