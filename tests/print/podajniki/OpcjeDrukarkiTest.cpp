// The options of an ordinary print as the print system receives them: the printer's copies, collation, sides
// and paper, through OpcjeDrukarki, encoded into the job's IPP attributes by libcups itself, as its hand-over
// sends them.
#include "print/ZadaniaDruku.h"

#include <QtPrintSupport/QPrinter>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ZwolnijIpp {
    void operator()(ipp_t* i) const { ippDelete(i); }
};

/// The attributes of a job created with `opcje`, as libcups puts them into the request.
std::unique_ptr<ipp_t, ZwolnijIpp> AtrybutyZadania(const mir::druk::OpcjeDruku& opcje)
{
    cups_option_t* o = nullptr;
    int n = 0;
    for (const auto& para : opcje)
        n = cupsAddOption(para.first.constData(), para.second.constData(), n, &o);
    std::unique_ptr<ipp_t, ZwolnijIpp> zadanie(ippNewRequest(IPP_OP_CREATE_JOB));
    cupsEncodeOptions2(zadanie.get(), n, o, IPP_TAG_OPERATION);
    cupsEncodeOptions2(zadanie.get(), n, o, IPP_TAG_JOB);
    cupsFreeOptions(n, o);
    return zadanie;
}

// The value of `nazwa` as text ("" when the job has no such attribute).
std::string Wartosc(ipp_t* zadanie, const char* nazwa)
{
    ipp_attribute_t* a = ippFindAttribute(zadanie, nazwa, IPP_TAG_ZERO);
    if (!a)
        return std::string();
    char bufor[256];
    ippAttributeString(a, bufor, sizeof bufor);
    return bufor;
}

}  // namespace

TEST(OpcjeDrukarki, KopieSortowanieStronyIPapierJakWZadaniuCups)
{
    struct Przypadek {
        const char* nazwa;
        int kopii;
        bool sortowane;
        QPrinter::DuplexMode dwustronnie;
        QPageLayout::Orientation orientacja;
        QPageSize::PageSizeId papier;
        // What the job carries: no copies attribute is one copy.
        const char* copies;
        const char* collate;
        const char* sides;
        const char* media;
    };
    const Przypadek przypadki[] = {
        {"one copy, one side", 1, false, QPrinter::DuplexNone, QPageLayout::Portrait, QPageSize::A4, "", "", "one-sided", "A4"},
        {"two copies", 2, false, QPrinter::DuplexNone, QPageLayout::Portrait, QPageSize::A4, "2", "", "one-sided", "A4"},
        {"three copies collated", 3, true, QPrinter::DuplexNone, QPageLayout::Portrait, QPageSize::A4, "3", "true",
         "one-sided", "A4"},
        {"one copy asked collated", 1, true, QPrinter::DuplexNone, QPageLayout::Portrait, QPageSize::A4, "", "", "one-sided", "A4"},
        {"bound on the long edge", 1, false, QPrinter::DuplexLongSide, QPageLayout::Portrait, QPageSize::A4, "", "",
         "two-sided-long-edge", "A4"},
        {"bound on the short edge", 1, false, QPrinter::DuplexShortSide, QPageLayout::Portrait, QPageSize::A4, "", "",
         "two-sided-short-edge", "A4"},
        {"long edge chosen for a landscape page", 2, false, QPrinter::DuplexLongSide, QPageLayout::Landscape,
         QPageSize::A4, "2", "", "two-sided-long-edge", "A4"},
        {"short edge chosen for a landscape page", 1, false, QPrinter::DuplexShortSide, QPageLayout::Landscape,
         QPageSize::A4, "", "", "two-sided-short-edge", "A4"},
        // The printer's own choice binds a portrait page on its long edge, a landscape one on its short edge,
        // as Qt's own print engine asks.
        {"both sides, portrait", 1, false, QPrinter::DuplexAuto, QPageLayout::Portrait, QPageSize::A4, "", "",
         "two-sided-long-edge", "A4"},
        {"both sides, landscape", 1, false, QPrinter::DuplexAuto, QPageLayout::Landscape, QPageSize::A4, "", "",
         "two-sided-short-edge", "A4"},
        {"A5 paper", 1, false, QPrinter::DuplexNone, QPageLayout::Portrait, QPageSize::A5, "", "", "one-sided", "A5"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        const QPageLayout uklad(QPageSize(c.papier), c.orientacja, QMarginsF());
        const auto zadanie = AtrybutyZadania(mir::druk::OpcjeWydruku(uklad, c.kopii, c.sortowane, c.dwustronnie));
        EXPECT_EQ(Wartosc(zadanie.get(), "copies"), c.copies);
        EXPECT_EQ(Wartosc(zadanie.get(), "Collate"), c.collate);
        EXPECT_EQ(Wartosc(zadanie.get(), "sides"), c.sides);
        EXPECT_EQ(Wartosc(zadanie.get(), "media"), c.media);
    }
}

// The printer's own settings reach the job: its copies and paper, and the driver's options the dialog set.
TEST(OpcjeDrukarki, UstawieniaDrukarkiWZadaniu)
{
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
    drukarka.setCopyCount(2);
    drukarka.setCollateCopies(true);
    const auto zadanie = AtrybutyZadania(mir::druk::OpcjeDrukarki(drukarka));
    EXPECT_EQ(Wartosc(zadanie.get(), "copies"), "2");
    EXPECT_EQ(Wartosc(zadanie.get(), "Collate"), "true");
    EXPECT_EQ(Wartosc(zadanie.get(), "media"), "A5");

    const auto zeSterownikiem = AtrybutyZadania(mir::druk::OpcjeWydruku(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 1, false, QPrinter::DuplexNone,
        {QStringLiteral("print-quality"), QStringLiteral("5"), QStringLiteral("InputSlot"), QStringLiteral("Tray2")}));
    // As the standard names quality 5.
    EXPECT_EQ(Wartosc(zeSterownikiem.get(), "print-quality"), "high");
    EXPECT_EQ(Wartosc(zeSterownikiem.get(), "InputSlot"), "Tray2");
}
