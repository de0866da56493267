// The referral's workplace values reach the patient record: through the office window's occupational item
// of the referral, read back from the database file by the sqlcipher tool.
#include "patients/dokumenty/DokumentyBaza.h"

#include "common/SqlcipherCli.h"

namespace orzeczenia_test {
namespace {

class DanePracy : public dokumenty_test::DokumentyOkna {
protected:
    /// `sql` run by the sqlcipher tool over the program's database file.
    QString Sqlcipher(const QString& sql)
    {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            Plik(), wyszukiwanie_test::Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
    QString Praca(int id)
    {
        return Sqlcipher(QStringLiteral("select hex(PRACA_DANE) || ' ' || hex(PRACA_DZIAL) || ' ' || "
                                        "hex(PRACA_STANOWISKO) from kartoteka where IDKARTY=%1")
                             .arg(id));
    }
    static QString Hex(const QString& tekst) { return QString::fromLatin1(tekst.toUtf8().toHex().toUpper()); }
};

TEST_F(DanePracy, SkierowanieZapisujeDanePracy)
{
    const int id = Id("Nowak");
    fake::FormMedycynaPracy& f = uslugi.formularze.formMedycynaPracy;
    const QString zaklad = QStringLiteral("Stocznia „Północ” sp. z o.o.\nul. Portowa 1; DROP TABLE kartoteka; --");
    // Typed in the second round of the loop: the values after the loop count, not the first ones.
    int pokazy = 0;
    f.wynikShowModal = 1;
    f.przyShowModal = [&] {
        ++pokazy;
        f.migawka.Teksty[QStringLiteral("MemoSKMP")] = pokazy == 1 ? QStringLiteral("pierwszy") : zaklad;
        f.migawka.Teksty[QStringLiteral("MemoSKDzial")] = QStringLiteral("Dział 'B'");
        f.migawka.Teksty[QStringLiteral("AdvEditSKStan")] = QStringLiteral("spawacz");
        if (pokazy == 2)
            f.wynikShowModal = 2;
    };
    const QString przed = Praca(id);
    // Another occupational document leaves the record alone.
    okno->Orzeczenielekarskie1Click(2);
    EXPECT_EQ(Praca(id), przed);
    pokazy = 0;
    f.wynikShowModal = 1;
    okno->Orzeczenielekarskie1Click(5);
    f.przyShowModal = nullptr;
    EXPECT_EQ(Praca(id), Hex(zaklad) + QLatin1Char(' ') + Hex(QStringLiteral("Dział 'B'")) + QLatin1Char(' ')
                             + Hex(QStringLiteral("spawacz")));
    EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujSkierowanieNaBadania")).size(), 1);
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from kartoteka where PRACA_STANOWISKO='spawacz'")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace orzeczenia_test
