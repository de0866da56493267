// The dotted-path reader of the platform's JSON answers.
#include "calendar/Json_sdk.h"
#include "ehealth/JsonSciezka.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonSciezka, TabelaSciezek)
{
    // The sample mixes nesting, a null, an array of objects and an array of arrays, so one
    // document serves the whole table.
    const mir::JsonDrzewo d(R"({"accessToken":"abc","pusty":null,"error":{"diagnostics":"Zły podpis","location":"jwt"},
                                "issue":[{"code":"invalid","details":{"text":"t0"}},{"code":"x","n":[[1,2],[3]]}]})");
    ASSERT_NE(d.Korzen(), nullptr);
    struct Przypadek {
        const char* sciezka;
        bool jest;
        QString tekst;
    };
    // For issue[1].n[0][1] the reader takes the second issue, then the first inner list [1,2],
    // then its second item. The number 2 comes back as text. Malformed paths and the empty path
    // count as missing and raise no error.
    const std::vector<Przypadek> tabela = {
        {"accessToken", true, "abc"},
        {"error.diagnostics", true, "Zły podpis"},
        {"error.location", true, "jwt"},
        {"issue[0].details.text", true, "t0"},
        {"issue[1].code", true, "x"},
        {"issue[1].n[0][1]", true, "2"},
        {"issue[1].n[1][0]", true, "3"},
        {"issue[2].code", false, ""},   // past the end
        {"issue[1].n[1][1]", false, ""},
        {"error[0]", false, ""},        // not an array
        {"pusty", false, ""},           // JSON null counts as missing
        {"error.brak", false, ""},
        {"error..location", false, ""},
        {"issue[", false, ""},
        {"issue[x]", false, ""},
        {"issue[-1]", false, ""},
        {"", false, ""},
    };
    for (const Przypadek& p : tabela) {
        QString t;
        EXPECT_EQ(mir::JsonTekstSciezki(d.Korzen(), p.sciezka, t), p.jest) << p.sciezka;
        // The output text is compared only on success. What it holds after a failed lookup is not
        // fixed here.
        if (p.jest)
            EXPECT_EQ(t, p.tekst) << p.sciezka;
    }
    // Text that does not parse must still be usable: the lookup from its root returns false.
    const mir::JsonDrzewo zle("{nie json");
    QString t;
    EXPECT_FALSE(mir::JsonTekstSciezki(zle.Korzen(), "accessToken", t));
}

}  // namespace
