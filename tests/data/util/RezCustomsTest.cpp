/*
 * Checks how a reservation status becomes a colour, first with default lists passed in, then
 * through the shared objects that the one-argument call reads. Status 6 takes its colour from
 * custom entry 1, and statuses without a colour of their own give white.
 */
#include <gtest/gtest.h>

#include "data/util/RezCustoms.h"

TEST(RezCustoms, DomyslneKolory)
{
    const KoloryStatusowRezerwacji kolory;
    const RezCustomsList wlasne;
    ASSERT_EQ(wlasne.Ilosc(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wlasne.Pozycja(i).numer, i + 1);
        EXPECT_EQ(wlasne.Pozycja(i).nazwa, QStringLiteral("Własny #%1").arg(i + 1));
    }
    const struct { int status; quint32 kolor; } tabela[] = {
        {0, 0xFFFFFF}, {1, 0xFF0000}, {2, 0x808080}, {3, 0xFF000018}, {4, 0x008000},
        {5, 0xFFFFFF}, {6, 0xFFFFFF}, {7, 0xFFFFFF}, {8, 0xFFFFFF},     {-1, 0xFFFFFF},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(KolorStatusuRezerwacji(p.status, kolory, wlasne), p.kolor) << p.status;
}

TEST(RezCustoms, ZmianaRodzajuWidacOdRazu)
{
    RezCustomsList& wlasne = mir::RezCustoms();
    KoloryStatusowRezerwacji& kolory = mir::KoloryRezerwacji();
    // The shared objects outlive this test, so the old values are kept and put back at the end.
    // The EXPECT checks do not leave the function, so the restore runs even when one fails.
    const RezCustomItem przed = wlasne.Pozycja(1);
    const quint32 zaplacona = kolory.RezerwacjaZaplacona;

    wlasne.Pozycja(1).kolor = 0x123456;
    kolory.RezerwacjaZaplacona = 0x00FF00;
    EXPECT_EQ(KolorStatusuRezerwacji(6), 0x123456u);
    EXPECT_EQ(KolorStatusuRezerwacji(5), 0xFFFFFFu);
    EXPECT_EQ(KolorStatusuRezerwacji(4), 0x00FF00u);

    wlasne.Pozycja(1) = przed;
    kolory.RezerwacjaZaplacona = zaplacona;
}
