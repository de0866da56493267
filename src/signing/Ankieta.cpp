/*
 * Turns the text of a questionnaire template into a list of questions and describes the form
 * fields that stand for them in a document. Ankieta::Wczytaj walks through the lines: a known tag
 * starts a question, an option group or an insert read from a file, and other lines become plain
 * text with optional formatting. Options of a group follow its heading up to a blank line and may
 * carry points. UstawPoleAnkiety is separate from the reading and fills one SignField from the
 * values it is given.
 */
#include "signing/Ankieta.h"

#include "data/raport/RaportFormPomoc.h"
#include "data/util/Teksty.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "print/SignField.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

// One shared instance: loading another template replaces the questions for all code that reads it.
Ankieta gAnkieta;

namespace {

// The tags are compared whole and with letter case. The ending "-R" marks the variant that must be
// answered.
const QString kRadio = QStringLiteral("[Q-G-RADIO]");
const QString kRadioR = QStringLiteral("[Q-G-RADIO-R]");
const QString kGrupaCheck = QStringLiteral("[Q-G-CHECK]");
const QString kText = QStringLiteral("[Q-TEXT]");
const QString kTextR = QStringLiteral("[Q-TEXT-R]");
const QString kCheck = QStringLiteral("[Q-CHECK]");
const QString kCheckR = QStringLiteral("[Q-CHECK-R]");
const QString kPlik = QStringLiteral("[Q-FILE]");

bool ZnanyZnacznik(const QString& z)
{
    return z == kRadio || z == kRadioR || z == kGrupaCheck || z == kText || z == kTextR || z == kCheck
           || z == kCheckR || z == kPlik;
}

// The tag of a line: from the first "[Q-" to the first "]", when that "]" stands after it.
QString ZnacznikLinii(const QString& linia, QString& reszta)
{
    // Both searches start at the beginning of the line, so any "]" before the tag makes the line
    // plain text. Text in front of the tag is lost: "abc [Q-TEXT] Miasto" gives the tag "[Q-TEXT]"
    // and the rest "Miasto".
    const qsizetype p = linia.indexOf(QLatin1String("[Q-"));
    const qsizetype k = linia.indexOf(QLatin1Char(']'));
    if (p < 0 || k < p)
        return QString();
    reszta = mir::PrzytnijOdstepy(linia.mid(k + 1));
    return linia.mid(p, k - p + 1);
}

AnkietaItem LiniaZwykla(const QString& linia)
{
    AnkietaItem item;
    // The text is not trimmed, because the formatting prefix is recognised by exact character
    // positions.
    item.Tekst = linia;
    item.CzytajFormatowanie();
    return item;
}

// The file of insert `nazwa`, or empty when the name could reach anything but a file of the folder.
QString PlikWstawki(const QString& folder, const QString& nazwa)
{
    if (folder.isEmpty() || nazwa.isEmpty())
        return QString();
    // A name is a bare file name without its extension. Two dots are refused anywhere, so "a..b"
    // is not accepted either.
    if (nazwa.contains(QLatin1Char('/')) || nazwa.contains(QLatin1Char('\\')) || nazwa.contains(QLatin1String(".."))
        || nazwa.contains(QLatin1Char(':')))
        return QString();
    for (const QChar c : nazwa)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    // The canonical path resolves symbolic links and is empty for a folder that does not exist.
    // Both sides of the comparison below need this form.
    const QString kanonicznyFolder = QFileInfo(folder).canonicalFilePath();
    if (kanonicznyFolder.isEmpty())
        return QString();
    const QFileInfo plik(QDir(folder).filePath(nazwa + QStringLiteral(".ini")));
    if (!plik.isFile())
        return QString();
    const QString kanoniczny = plik.canonicalFilePath();
    // Catches a link inside the folder that leads out of it. The added slash matters: without it a
    // file in "/dane/wstawki2" would pass for one in "/dane/wstawki".
    if (!kanoniczny.startsWith(kanonicznyFolder + QLatin1Char('/')))
        return QString();
    return kanoniczny;
}

}  // namespace

bool JestGrupaJednokrotnegoWyboru(const QString& znacznik) { return znacznik == kRadio || znacznik == kRadioR; }
bool JestGrupaWyboru(const QString& znacznik) { return znacznik == kGrupaCheck; }
bool JestPolemTekstowym(const QString& znacznik) { return znacznik == kText || znacznik == kTextR; }
bool JestPolemWyboru(const QString& znacznik) { return znacznik == kCheck || znacznik == kCheckR; }
// Check groups and inserts have no required variant.
bool JestWymagane(const QString& znacznik) { return znacznik == kRadioR || znacznik == kTextR || znacznik == kCheckR; }

// Both cuts remove a fixed number of leading characters, so the markers belong at the start,
// "[TEXT]" before "[S]". "[TEXT][S] Inne" becomes a preselected option with a text field, labelled
// "Inne".
void AnkietaItemPart::CzytajTekst(const QString& linia)
{
    Tekst = mir::PrzytnijOdstepy(linia);
    if (Tekst.contains(QLatin1String("[TEXT]"))) {
        PoleTekstowe = true;
        Tekst = mir::PrzytnijOdstepy(Tekst.mid(6));
    }
    if (Tekst.contains(QLatin1String("[S]"))) {
        Zaznaczona = true;
        Tekst = mir::PrzytnijOdstepy(Tekst.mid(3));
    }
}

// Here i counts from 0 and n is the number of options. With n = 4 and od = 1 the options get 1, 2,
// 3, 4 in rising order and 4, 3, 2, 1 otherwise.
void AnkietaItemPart::UstawPunkty(int i, int n, bool rosnaco, int od)
{
    MaPunkty = true;
    Punkty = rosnaco ? od + i : od + (n - 1 - i);
}

// The prefix is eight characters long and needs at least one more after it. "[B,14,C]Tytuł" gives
// bold, size text "14", alignment 1 and the text "Tytuł"; the characters at positions 2 and 5 are
// not examined. A line without the prefix keeps its text and default formatting.
void AnkietaItem::CzytajFormatowanie()
{
    if (Tekst.size() <= 8 || Tekst.at(0) != QLatin1Char('[') || Tekst.at(7) != QLatin1Char(']'))
        return;
    Formatowanie = true;
    Pogrubienie = Tekst.at(1) == QLatin1Char('B');
    RozmiarCzcionki = TekstNaLiczbe(Tekst.mid(3, 2), 12, true, true, 6, 40);
    const QChar w = Tekst.at(6);
    Wyrownanie = w == QLatin1Char('C') ? 1 : w == QLatin1Char('R') ? 2 : 0;
    Tekst = Tekst.mid(8);
}

void AnkietaItem::UstawPunktacje(const QString& znacznik, int od, bool rosnaco)
{
    Punktowane = true;
    PunktyOd = od;
    Rosnaco = rosnaco;
    // Removal works on a copy, since QString::remove changes the string it is called on.
    Tekst = mir::PrzytnijOdstepy(QString(Tekst).remove(znacznik));
}

void AnkietaItem::DodajOdpowiedz(const QString& linia)
{
    AnkietaItemPart czesc;
    czesc.CzytajTekst(linia);
    Odpowiedzi.append(czesc);
}

void Ankieta::Wyczysc() { Pytania.clear(); }

void Ankieta::DodajPytanie(const AnkietaItem& pytanie) { Pytania.append(pytanie); }

// Replaces the current questions with those of the template. The index i is moved on by each
// branch itself, because a group consumes several lines. A null komunikaty is allowed and is
// resolved by KomunikatyLubOkienne.
void Ankieta::Wczytaj(const QString& nazwa, const QString& znaczniki, const QString& folderWstawek,
                      mir::PytaniaIKomunikaty* komunikaty)
{
    Wyczysc();
    Nazwa = nazwa;
    const QStringList linie = mir::raport::PodzielNaLinie(znaczniki);
    const QString wymaganyZnak = QString(TwardaSpacja) + QLatin1Char('*');
    qsizetype i = 0;
    while (i < linie.size()) {
        const QString& linia = linie.at(i);
        QString reszta;
        const QString znacznik = ZnacznikLinii(linia, reszta);
        // A line with an unknown tag is kept whole, tag included, as plain text.
        if (znacznik.isEmpty() || !ZnanyZnacznik(znacznik)) {
            DodajPytanie(LiniaZwykla(linia));
            ++i;
            continue;
        }
        AnkietaItem item;
        item.Znacznik = znacznik;
        item.Tekst = reszta;
        if (JestGrupaJednokrotnegoWyboru(znacznik) || JestGrupaWyboru(znacznik)) {
            if (JestGrupaJednokrotnegoWyboru(znacznik)) {
                const struct {
                    const char* znak;
                    int od;
                    bool rosnaco;
                } punktacje[] = {{"[P0D]", 0, true}, {"[P1D]", 1, true}, {"[P0U]", 0, false}, {"[P1U]", 1, false}};
                // The digit is the lowest score; D counts up from the first option and U counts
                // down to it. For three options "[P1D]" gives 1, 2, 3 and "[P1U]" gives 3, 2, 1.
                // If a heading holds several markers, all are removed and the last one in table
                // order decides.
                for (const auto& p : punktacje)
                    if (item.Tekst.contains(QLatin1String(p.znak)))
                        item.UstawPunktacje(QLatin1String(p.znak), p.od, p.rosnaco);
                if (item.Tekst.contains(QLatin1String("[H]"))) {
                    item.KierunekOdpowiedzi = QStringLiteral("H");
                    item.Tekst = mir::PrzytnijOdstepy(item.Tekst.remove(QLatin1String("[H]")));
                } else {
                    item.KierunekOdpowiedzi = QStringLiteral("V");
                }
            }
            ++i;
            // Just a blank line or the end of the text closes a group. A tagged line directly
            // below the options would be taken as one more option.
            while (i < linie.size() && !mir::PrzytnijOdstepy(linie.at(i)).isEmpty()) {
                item.DodajOdpowiedz(linie.at(i));
                ++i;
            }
            // Points wait until all options are read, because falling scores depend on their
            // number.
            if (item.Punktowane) {
                const int n = int(item.Odpowiedzi.size());
                for (int j = 0; j < n; ++j)
                    item.Odpowiedzi[j].UstawPunkty(j, n, item.Rosnaco, item.PunktyOd);
            }
            if (JestWymagane(znacznik))
                item.Tekst += wymaganyZnak;
            DodajPytanie(item);
            continue;  // the line that ended the options is read as a line of its own
        }
        ++i;
        if (znacznik == kPlik) {
            const QString plik = PlikWstawki(folderWstawek, reszta);
            QByteArray dane;
            // A missing or unreadable insert costs only its own line: the user is told and reading
            // goes on with the next one.
            if (plik.isEmpty() || !mir::CzytajPlikCaly(plik, dane)) {
                mir::KomunikatyLubOkienne(komunikaty).Pokaz(
                    QStringLiteral("Brak zdefiniowane wstawki o nazwie [") + reszta
                    + QStringLiteral("]. Utwórz wstawkę o takiej nazwie lub usuń ją z definicji szablonu!"));
                continue;
            }
            QString tekst = QString::fromUtf8(dane);
            // A byte-order mark left in place would shift the first line by one character and hide
            // its formatting prefix.
            if (tekst.startsWith(QChar(0xFEFF)))
                tekst.remove(0, 1);
            // Lines of an insert are added as plain text, so tags inside it are not interpreted
            // and an insert cannot pull in another.
            for (const QString& l : mir::raport::PodzielNaLinie(tekst))
                DodajPytanie(LiniaZwykla(l));
            continue;
        }
        // A text or a check question.
        if (JestWymagane(znacznik))
            item.Tekst += wymaganyZnak;
        // The initial value in square brackets comes before the parent in braces, as each cut
        // drops everything up to its closing sign. "[Q-TEXT-R][Warszawa]{Adres} Miasto" yields
        // Wartosc "Warszawa", Rodzic "Adres" and the text " Miasto" with the required mark, which
        // survives because it stands at the end.
        if (item.Tekst.contains(QLatin1Char('[')) && item.Tekst.contains(QLatin1Char(']'))) {
            const qsizetype a = item.Tekst.indexOf(QLatin1Char('['));
            const qsizetype b = item.Tekst.indexOf(QLatin1Char(']'));
            item.Wartosc = b > a ? item.Tekst.mid(a + 1, b - a - 1) : QString();
            item.Tekst = item.Tekst.mid(b + 1, 10000);
        }
        if (item.Tekst.contains(QLatin1Char('{')) && item.Tekst.contains(QLatin1Char('}'))) {
            const qsizetype a = item.Tekst.indexOf(QLatin1Char('{'));
            const qsizetype b = item.Tekst.indexOf(QLatin1Char('}'));
            item.Rodzic = b > a ? item.Tekst.mid(a + 1, b - a - 1) : QString();
            item.Tekst = item.Tekst.mid(b + 1, 10000);
        }
        DodajPytanie(item);
    }
}

// Sets up one field, overwriting what an earlier use left in the members it touches. Points are
// reset to none, so a caller that wants them sets them afterwards.
void UstawPoleAnkiety(SignField& pole, int strona, const QString& rodzaj, int nrPytania, int nrOdpowiedzi,
                      bool wymagane, const QString& etykieta, const QString& wartosc, const QRect& prostokat,
                      bool grupa)
{
    // Question 3, option 2 of kind "checkbox" is named "32itemcheckbox".
    pole.name = QString::number(nrPytania) + QString::number(nrOdpowiedzi) + QStringLiteral("item") + rodzaj;
    pole.type = rodzaj;
    pole.page = strona;
    pole.required = wymagane;
    pole.rect = prostokat;
    pole.title = mir::PrzytnijOdstepy(etykieta);
    pole.parentName.clear();
    pole.points = -1;
    pole.hasPoints = false;
    pole.value.clear();
    pole.selected = false;
    // Only the exact capital letters "Y" and "T" tick the box; other values leave it clear.
    if (rodzaj == QLatin1String("checkbox"))
        pole.selected = wartosc == QLatin1String("Y") || wartosc == QLatin1String("T");
    if (rodzaj == QLatin1String("textarea"))
        pole.value = wartosc;
    // Fields of one group share a value built from the question number, such as "item_3". It is
    // assigned last and so replaces a text value set above.
    if (grupa)
        pole.value = QStringLiteral("item_") + QString::number(nrPytania);
    pole.hasTag = grupa;
}
