#pragma once
// A patient with visits of every kind in a database made from the template, the program's document form on
// temporary folders, and the card put out as PDF and read back by poppler.
#include "../WydrukTestPomoc.h"
#include "patients/BazaPacjentow.h"

#include "data/raport/RaportForm.h"
#include "print/EksportPDF.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QDate>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "\n  \"" << l.join(QStringLiteral("\"\n  \"")).toStdString() << "\"\n";
}

namespace karta_test {

/// A form text of (name, value) pairs as the visit window and the patient form store them.
inline QString TekstFormularza(const std::vector<std::pair<QString, QString>>& pola)
{
    mir::RaportForm r;
    for (const auto& [n, w] : pola)
        mir::DodajPozycjeRaportu(r, n, w);
    return mir::ZamienRaportNaTekst(r);
}

/// The non-blank lines of a PDF's text, each with its runs of blanks made single.
inline QStringList LiniePdf(const QString& pdf)
{
    QStringList linie;
    for (const QString& strona : pomoc::StronyTekstu(pdf))
        for (const QString& l : strona.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linie << l.simplified();
    return linie;
}

class BazaIForma : public pacjenci_test::BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(dane.isValid() && konfiguracja.isValid());
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = dane.path() + QLatin1Char('/');
        mir::Foldery().FolderKonfiguracji = konfiguracja.path() + QLatin1Char('/');
        stareUst = Ust;
        Ust = Ustawienia();
        Ust.PokazDaneWNaglowku = false;
        Ust.NumerStronyStopka = false;
        stareStanowiska = ListaWszystkichStanowisk;
        ListaWszystkichStanowisk.Wyczysc();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.podpis = QStringLiteral("  dr Jan Lekarz\r\nspecjalista chorób wewnętrznych  ");
        ListaWszystkichStanowisk.Dodaj(st);
        st.IDST = 2;
        st.podpis = QStringLiteral("   ");
        ListaWszystkichStanowisk.Dodaj(st);
        mir::druk::ZarejestrujCzcionki();
        forma = std::make_unique<TFormCreateWydruk>();
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy"); };
    }
    void TearDown() override
    {
        forma.reset();
        pacjenci.Close();
        wizyty.Close();
        mir::Foldery() = stareFoldery;
        Ust = stareUst;
        ListaWszystkichStanowisk = stareStanowiska;
        BazaPacjentow::TearDown();
    }

    int Wizyta(int pacjent, const QString& data, const std::vector<std::pair<QString, QVariant>>& kolumny,
               int stanowisko = 1)
    {
        std::vector<std::pair<QString, QVariant>> k = {{QStringLiteral("IDKARTYWIZYTY"), pacjent},
                                                       {QStringLiteral("DATAWIZYTY"), data},
                                                       {QStringLiteral("idstanowisko"), stanowisko}};
        k.insert(k.end(), kolumny.begin(), kolumny.end());
        QStringList nazwy, znaki;
        QVariantList wartosci;
        for (const auto& [n, w] : k) {
            nazwy << n;
            znaki << QStringLiteral("?");
            wartosci << w;
        }
        E(QStringLiteral("insert into wizyty (%1) values (%2)").arg(nazwy.join(','), znaki.join(',')), wartosci);
        return int(db().LastInsertId());
    }
    /// A procedures row of the visit: typ below 1000 a procedure, 1000 an ICD-10 diagnosis.
    void Procedura(int pacjent, int wizyta, int typ, const QString& kod, const QString& nazwa, int wydruk = 1,
                   const QString& dotyczy = QString())
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc, "
                         "wydruk, dotyczy) values (?,?,?,?,?,?,?)"),
          {pacjent, wizyta, typ, kod, nazwa, wydruk, dotyczy});
    }
    /// The patient's row and the given visits (in this order) open as the office window opens them.
    void Otworz(int pacjent, const QList<int>& idWizyt)
    {
        pacjenci.Close();
        pacjenci.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        pacjenci.SetParams({pacjent});
        pacjenci.Open();
        QStringList znaki;
        QVariantList p;
        QString kolejnosc = QStringLiteral("case IDWIZYTY");
        for (int i = 0; i < idWizyt.size(); ++i) {
            znaki << QStringLiteral("?");
            p << idWizyt.at(i);
            kolejnosc += QStringLiteral(" when %1 then %2").arg(idWizyt.at(i)).arg(i);
        }
        wizyty.Close();
        wizyty.SetSQL(idWizyt.isEmpty() ? QStringLiteral("select * from wizyty where IDWIZYTY = -1")
                                        : QStringLiteral("select * from wizyty where IDWIZYTY in (%1) order by %2 end")
                                              .arg(znaki.join(','), kolejnosc));
        wizyty.SetParams(p);
        wizyty.Open();
    }
    QString Pdf(const QString& nazwa)
    {
        const QString pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), dane.filePath(nazwa), false);
        EXPECT_FALSE(pdf.isEmpty());
        return pdf;
    }
    /// The card of the patient with the visits, as lines of its PDF.
    QStringList Karta(int pacjent, const QList<int>& idWizyt, const QString& okres, const OpcjeKartyPacjenta& o)
    {
        Otworz(pacjent, idWizyt);
        forma->PrzygotujKartePacjenta(pacjenci, wizyty, okres, o);
        // Without the PDF copy's own footer line under every page.
        QStringList linie = LiniePdf(Pdf(QStringLiteral("karta.pdf")));
        linie.removeIf([](const QString& l) { return l.contains(QStringLiteral("-- Strona ")); });
        return linie;
    }

    QTemporaryDir dane, konfiguracja;
    mir::FolderyProgramu stareFoldery;
    Ustawienia stareUst;
    MirStanowiska stareStanowiska;
    std::unique_ptr<TFormCreateWydruk> forma;
    mir::TADOQuery pacjenci{&db()};
    mir::TADOQuery wizyty{&db()};
};

}  // namespace karta_test
