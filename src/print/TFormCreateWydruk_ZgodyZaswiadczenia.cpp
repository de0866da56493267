// The medical certificate, the statement of consent to a procedure built from a template with tags, and
// the short consent ending in a box for the patient's signature. Each is built from the values its entry
// dialog copied on "Drukuj dokument".
#include "print/SignField.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <utility>
#include <vector>

using mir::druk::Miejsce;

namespace {

QString T(const uslugi::MigawkaFormularza& m, const char* kontrolka)
{
    return m.Tekst(QString::fromLatin1(kontrolka));
}

// A label in bold with its value continuing the paragraph.
void Pozycja(const Miejsce& cialo, const QString& etykieta, const QString& wartosc)
{
    TFormCreateWydruk::DodajTekst(cialo, etykieta, 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, wartosc, 0, -1);
}

// A labelled section: its label in bold, its value line by line after it, the first line continuing the
// label's paragraph.
void Sekcja(const Miejsce& cialo, const QString& etykieta, const QString& wartosc)
{
    TFormCreateWydruk::DodajTekst(cialo, etykieta, 14, 2);
    TFormCreateWydruk::DodajLinie(cialo, wartosc, 0, -1, 2);
}

// The lines of a memo's text: a break that ends the text starts no line of its own.
QString BezKoncowegoZlamania(QString tekst)
{
    if (tekst.endsWith(QLatin1String("\r\n")) || tekst.endsWith(QLatin1String("\n\r")))
        tekst.chop(2);
    else if (tekst.endsWith(QLatin1Char('\n')) || tekst.endsWith(QLatin1Char('\r')))
        tekst.chop(1);
    return tekst;
}

// Every tag of `znaczniki` in the document, in any letter case, by its value in bold.
void ZamienZnaczniki(QTextDocument& dokument, const std::vector<std::pair<QString, QString>>& znaczniki)
{
    if (znaczniki.empty())
        return;
    QStringList wzorce;
    for (const auto& [znacznik, wartosc] : znaczniki)
        wzorce << QRegularExpression::escape(znacznik);
    const QRegularExpression wzor(wzorce.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    // One pass from the start: each replacement leaves the cursor after the value put in, so a value is
    // never searched again and prints as typed, whatever tags it holds.
    QTextCursor c(&dokument);
    for (;;) {
        c = dokument.find(wzor, c);
        if (c.isNull())
            break;
        const QString znaleziony = c.selectedText();
        for (const auto& [znacznik, wartosc] : znaczniki) {
            if (znaleziony.compare(znacznik, Qt::CaseInsensitive) == 0) {
                c.insertText(wartosc, mir::druk::StylTekstu(14));
                break;
            }
        }
    }
}

}  // namespace

// The medical certificate -------------------------------------------------------------------------------

void TFormCreateWydruk::PrzygotujZaswiadczenieLekarskie(const uslugi::MigawkaFormularza& m)
{
    const QString tytul = QStringLiteral("ZAŚWIADCZENIE LEKARSKIE");
    WyczyscDokument();
    TytulDokumentu = tytul;
    DodajNaglowek(false, QString(), QString(), true);
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, tytul, 12, 1);
    DodajTekst(cialo, QString(), 12, 1);

    Pozycja(cialo, QStringLiteral("Nazwisko i imię:   "), T(m, "AdvEditPacjentPacjentNazwa"));
    Pozycja(cialo, QStringLiteral("Data urodzenia:   "), T(m, "AdvEditPacjentPacjentDataUr"));
    const QString pesel = T(m, "AdvEditPESEL");
    if (!pesel.isEmpty())
        Pozycja(cialo, QStringLiteral("PESEL:   "), pesel);
    Pozycja(cialo, QStringLiteral("Nazwa i numer dowodu tożsamości:   "), T(m, "AdvEditNazwaDokumentuTozsamosci"));
    Pozycja(cialo, QStringLiteral("zamieszkały(a):   "), T(m, "AdvEditPacjentPacjentAdres"));

    DodajTekst(cialo, QString(), 0, 1);
    Sekcja(cialo, QStringLiteral("Rozpoznanie:   "), T(m, "MemoRozpoznanie"));
    const QString historia = T(m, "MemoHistoriaHoroby").trimmed();
    if (!historia.isEmpty()) {
        DodajTekst(cialo, QString(), 0, 1);
        Sekcja(cialo, QStringLiteral("Historia choroby:   "), historia);
    }
    DodajTekst(cialo, QString(), 0, 1);
    Sekcja(cialo, QStringLiteral("Cel wydania zaświadczenia:   "), T(m, "MemoCel"));

    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QStringLiteral("Pieczątka i podpis lekarza               "), 4, 3);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// The statement of consent to a procedure ----------------------------------------------------------------

void TFormCreateWydruk::PrzygotujOswiadczenieZabieg(const uslugi::MigawkaFormularza& m)
{
    const QString tytul = T(m, "AdvEditSzablon");
    WyczyscDokument();
    TytulDokumentu = tytul;
    DodajNaglowek(false, QString(), QString(), true);
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, tytul, 12, 1);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QString(), 12, 1);
    DodajLinie(cialo, BezKoncowegoZlamania(T(m, "MemoTrescSzablonu")), 0, 7, 7);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QStringLiteral("data i podpis pacjenta") + QString(36, QLatin1Char(' '))
                          + QStringLiteral("data i podpis lekarza"),
               13, 1);

    // The body only: the page header is the office's and keeps whatever it holds.
    ZamienZnaczniki(
        RichViewEdit1, {{QStringLiteral("<#PACJENT_IMIE_NAZWISKO>"), T(m, "AdvEditPacjentPacjentNazwa")},
                        {QStringLiteral("<#PACJENT_DATA_URODZENIA>"), T(m, "AdvEditPacjentPacjentDataUr")},
                        {QStringLiteral("<#PACJENT_ADRES>"), T(m, "AdvEditPacjentPacjentAdres")},
                        {QStringLiteral("<#LEKARZ>"), T(m, "AdvEditPacjentLekarz")},
                        {QStringLiteral("<#ZNIECZULENIE>"), T(m, "AdvEditNazwaZnieczulenia")},
                        {QStringLiteral("<#ZABIEG_NAZWA>"), T(m, "AdvEditNazwaZabiegu")},
                        {QStringLiteral("<#ZABIEG_DATA>"), T(m, "AdvDateTimePicker1")},
                        {QStringLiteral("<#ZABIEG_GODZINA>"), T(m, "AdvDateTimePicker1Godzina")}});
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// The short consent -------------------------------------------------------------------------------------

void TFormCreateWydruk::PrzygotujZgodeNaZabieg(const uslugi::MigawkaFormularza& m)
{
    WyczyscDokument();
    TytulDokumentu = QStringLiteral("Zgoda na zabieg");
    WyczyscPolaPodpisu(gSignFields);
    DodajNaglowek(false, QString(), QString(), false);
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QStringLiteral("Zgoda na zabieg"), 12, 1);
    DodajTekst(cialo, QString(), 12, 1);

    Pozycja(cialo, QStringLiteral("Nazwisko i imię:   "), T(m, "AdvEditPacjentPacjentNazwa"));
    Pozycja(cialo, QStringLiteral("PESEL:   "), T(m, "AdvEditPacjentPESEL"));
    Pozycja(cialo, QStringLiteral("Adres:   "), T(m, "AdvEditPacjentPacjentAdres"));
    const std::pair<const char*, const char*> sekcje[] = {{"Rozpoznanie:   ", "MemoRozpoznanie"},
                                                          {"Zgoda na zabieg:   ", "MemoZgoda"},
                                                          {"Oświadczenie:   ", "MemoOswiadczenie"},
                                                          {"Data:   ", "DateTimePickerData"}};
    for (const auto& [etykieta, kontrolka] : sekcje) {
        DodajTekst(cialo, QString(), 0, 1);
        Sekcja(cialo, QString::fromUtf8(etykieta), T(m, kontrolka));
    }
    for (int i = 0; i < 4; ++i)
        DodajTekst(cialo, QString(), 12, 1);

    QTextTable* ramka = DodajTabele(cialo, 1, 1, 400);
    UstawWyrownanieTabeli(ramka, 1);
    QTextCursor pierwszy = ramka->cellAt(0, 0).firstCursorPosition();
    pierwszy.setBlockCharFormat(mir::druk::StylTekstu(15));
    DodajTekst(Miejsce(ramka, 0, 0), QString(48, QLatin1Char(' ')), 15, -1);
    DodajTekst(Miejsce(ramka, 0, 0), QStringLiteral("Podpis pacjenta"), 3, 1);
    UstawStylAkapitowKomorki(ramka, 0, 0, 1);
    DodajTekst(cialo, QString(), 0, 10);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
