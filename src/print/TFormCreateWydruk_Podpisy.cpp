// The documents a patient fills in and signs, on paper or on a signature tablet: the qualification
// questionnaire and the authorisation statement, whose choice spots are registered as sign fields, and the
// titled statement with its optional signature box. Also where a spot of the printed page is in PDF points.
#include "print/SignField.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <algorithm>
#include <cmath>

using mir::druk::Miejsce;

namespace {

// Control names of the authorisation form.
const QString kNazwaPacjenta = QStringLiteral("AdvEditPacjentPacjentNazwa");
const QString kPeselPacjenta = QStringLiteral("AdvEditPacjentPacjentPesel");
const QString kDokumentPacjenta = QStringLiteral("AdvEditNazwaDokumentuTozsamosci");
const QString kUkryjPacjenta = QStringLiteral("CheckBoxHideDanePacjenta");
const QString kAutoDataIMiejsce = QStringLiteral("CheckBoxautoDataiMsc");
const QString kUpowazniam = QStringLiteral("RadioButtonStanZdrowiaTak");
const QString kNieUpowazniam = QStringLiteral("RadioButtonStanZdrowiaNie");
const QString kOsobaNazwa = QStringLiteral("AdvEditStanZdrowiaNazwa");
const QString kOsobaPesel = QStringLiteral("AdvEditStanZdrowiaPesel");
const QString kOsobaTelefon = QStringLiteral("AdvEditStanZdrowiaTelefon");
const QString kInfoOStanie = QStringLiteral("CheckBoxInfoOStanieZdrowia");
const QString kDokumentacja = QStringLiteral("CheckBoxDokumentacjaMedyczna");

// A check box or radio button as the form has it; one the snapshot lacks keeps its state from the form's
// design (the place and date filled in, "upoważniam" chosen).
bool Zaznaczona(const uslugi::MigawkaFormularza& m, const QString& kontrolka)
{
    const bool projekt = kontrolka == kAutoDataIMiejsce || kontrolka == kUpowazniam;
    return m.Zaznaczenia.value(kontrolka, projekt);
}

// The first line of a cell goes into the cell's own paragraph: its text style, then its paragraph style.
void PierwszaLinia(QTextTable* t, int w, int k, const QString& tekst, int styl, int akapit)
{
    QTextCursor c = t->cellAt(w, k).firstCursorPosition();
    c.setBlockCharFormat(mir::druk::StylTekstu(styl));
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k), tekst, styl, -1);
    if (akapit >= 0)
        TFormCreateWydruk::UstawStylAkapitowKomorki(t, w, k, akapit);
}

// The place and date, or a dotted line to fill them in, over its caption.
void KomorkaMiejscaIDaty(const TFormCreateWydruk& f, QTextTable* t, int w, int k, bool wypelnij)
{
    PierwszaLinia(t, w, k, wypelnij ? f.MiejsceIData() : QString(48, QLatin1Char(' ')), 15, 1);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k), QStringLiteral("Miejscowość, data"), 3, 1);
}

// Place and date on the left, the signature line with its caption on the right.
void TabelaPodpisu(const TFormCreateWydruk& f, const Miejsce& cialo, bool wypelnij, const QString& podpis)
{
    QTextTable* t = TFormCreateWydruk::DodajTabele(cialo, 1, 2);
    KomorkaMiejscaIDaty(f, t, 0, 0, wypelnij);
    PierwszaLinia(t, 0, 1, QString(48, QLatin1Char(' ')), 15, 1);
    TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 1), podpis, 3, 1);
}

// The patient's name, PESEL and (in the statement) identity document; the labels alone for a template.
void TabelaPacjenta(const uslugi::MigawkaFormularza& m, const Miejsce& cialo, double szerokoscEtykiet, bool zDokumentem)
{
    QTextTable* t = TFormCreateWydruk::DodajTabele(cialo, 3, 2);
    const QString etykiety[] = {QStringLiteral("Imię i nazwisko pacjenta: "), QStringLiteral("PESEL: "),
                                zDokumentem ? QStringLiteral("Nazwa i nr dokumentu tożsamości: ") : QString()};
    const QString wartosci[] = {m.Tekst(kNazwaPacjenta), m.Tekst(kPeselPacjenta),
                                zDokumentem ? m.Tekst(kDokumentPacjenta) : QString()};
    const bool ukryj = Zaznaczona(m, kUkryjPacjenta);
    for (int w = 0; w < 3; ++w) {
        PierwszaLinia(t, w, 0, etykiety[w], 0, 3);
        PierwszaLinia(t, w, 1, ukryj ? QString() : wartosci[w], 14, 6);
        for (int k = 0; k < 2; ++k) {
            TFormCreateWydruk::UstawWyrownaniePionowe(t, w, k, Qt::AlignVCenter);
            TFormCreateWydruk::UstawWysokoscKomorki(t, w, k, 25);
        }
    }
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, szerokoscEtykiet);
}

// The start both signed documents share: an empty body with the header at its top, no sign fields, and the
// document's heading between two empty lines.
void ZacznijDokumentDoPodpisu(TFormCreateWydruk& f, const QString& naglowek, const QString& tytulDokumentu)
{
    f.WyczyscDokument();
    f.TytulDokumentu.clear();
    f.DodajNaglowek(false, QString(), QString(), false);
    WyczyscPolaPodpisu(gSignFields);
    const Miejsce cialo(&f.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, naglowek, 25, 1);
    f.TytulDokumentu = tytulDokumentu;
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
}

// The body laid out and cut into pages as it will print, so that cells have their pages and positions.
void FormatujIPaginuj(TFormCreateWydruk& f)
{
    TFormCreateWydruk::Formatuj(f.RichViewEdit1, f.SzerokoscTekstu());
    f.Paginuj();
}

// A radio button or check box over a printed mark: a square as high as the cell, a third of the spare
// width in, raised by 70 % of the cell's height.
int PoleZnaku(TFormCreateWydruk& f, QTextTable* t, int w, int k)
{
    int strona = 1;
    const QRect c = f.KomorkaNaStronie(t, w, k, &strona);
    const int h = c.height();
    const int przesuniecie = static_cast<int>(-h * 0.7);
    f.UstawProstokatPola(c.x() + (c.width() - h) / 3, c.y() + przesuniecie, h, h, 0);
    return strona;
}

SignField PoleWyboru(const QString& nazwa, const QString& typ, bool wymagane, const QString& wartosc, bool znacznik,
                     bool wybrane)
{
    SignField p;
    p.name = nazwa;
    p.type = typ;
    p.required = wymagane;
    p.value = wartosc;
    p.hasTag = znacznik;
    p.selected = wybrane;
    return p;
}

// The column of printed marks: as wide as the form has it, or wider where the marks' font would not
// leave room for a whole mark beside the cell's padding.
double SzerokoscKolumnyZnakow()
{
    const QFontMetricsF miara(mir::druk::StylTekstu(TFormCreateWydruk::StylZnakuWyboru(false, true)).font(),
                              mir::druk::UrzadzenieUkladu());
    const double znak = miara.horizontalAdvance(TFormCreateWydruk::ZnakWyboru(true));
    return std::max(40.0, std::ceil(znak) + 4);
}

void Dodaj(TFormCreateWydruk& f, SignField& pole, int strona)
{
    pole.page = strona;
    pole.rect = f.ProstokatPola;
    DodajPolePodpisu(gSignFields, pole);
}

double PaddingKomorki(const QTextTableCellFormat& f, const QTextTableFormat& tf, QTextFormat::Property p)
{
    return f.hasProperty(p) ? f.doubleProperty(p) : tf.cellPadding();
}

// The bottom of a table row in document pixels: the lowest cell content of the row with its padding and
// border below, the table's own bottom for the last row.
double DolWiersza(QTextTable* t, int w)
{
    QAbstractTextDocumentLayout* uklad = t->document()->documentLayout();
    const QRectF ramka = uklad->frameBoundingRect(t);
    if (w + 1 >= t->rows())
        return ramka.bottom();
    const QTextTableFormat tf = t->format();
    double dol = ramka.top();
    for (int k = 0; k < t->columns(); ++k) {
        const QTextTableCell c = t->cellAt(w, k);
        if (!c.isValid() || c.column() != k || c.row() + c.rowSpan() - 1 != w)
            continue;
        const QTextTableCellFormat f = c.format().toTableCellFormat();
        const double tresc = uklad->blockBoundingRect(c.lastCursorPosition().block()).bottom();
        dol = std::max(dol, tresc + PaddingKomorki(f, tf, QTextFormat::TableCellBottomPadding) + f.bottomBorder());
    }
    return dol;
}

}  // namespace

// Sign-field geometry --------------------------------------------------------------------------------

int TFormCreateWydruk::PikseleNaPunkty(double piksele)
{
    // 96 pixels and 72 points to the inch, on the page as printed.
    return static_cast<int>(std::trunc(piksele * 72.0 / 96.0));
}

void TFormCreateWydruk::UstawProstokatPola(int x, int y, int szerokosc, int wysokosc, int wiersze)
{
    const QMarginsF m = mir::druk::MarginesyPx(Strona);
    const double X = x + m.left();
    double Y = y + m.top();
    int H = wysokosc;
    if (wiersze > 0) {
        H = wiersze * wysokosc;
        Y -= H;
    }
    const int lewa = PikseleNaPunkty(X) + PrzesuniecieXPola;
    const int gora = PikseleNaPunkty(Y) + PrzesuniecieYPola;
    const int prawa = PikseleNaPunkty(X + szerokosc) + PrzesuniecieXPola;
    const int dol = PikseleNaPunkty(Y + H) + PrzesuniecieYPola;
    ProstokatPola = QRect(QPoint(lewa, gora), QPoint(prawa, dol));
}

QString TFormCreateWydruk::ZnakWyboru(bool wybrany)
{
    return wybrany ? QStringLiteral("[ X ]") : QStringLiteral("[   ]");
}

int TFormCreateWydruk::StylZnakuWyboru(bool, bool) { return 31; }

QRect TFormCreateWydruk::KomorkaNaStronie(QTextTable* tabela, int wiersz, int kolumna, int* strona) const
{
    if (strona)
        *strona = 1;
    const QTextTableCell c = tabela ? tabela->cellAt(wiersz, kolumna) : QTextTableCell();
    if (!c.isValid())
        return QRect();
    QAbstractTextDocumentLayout* uklad = tabela->document()->documentLayout();
    const QTextTableFormat tf = tabela->format();
    const QTextTableCellFormat f = c.format().toTableCellFormat();
    // Across: the cell's paragraphs span its content width; padding and border lie around it.
    const QRectF tresc = uklad->blockBoundingRect(c.firstCursorPosition().block());
    const double lewa = tresc.left() - PaddingKomorki(f, tf, QTextFormat::TableCellLeftPadding) - f.leftBorder();
    const double prawa = tresc.right() + PaddingKomorki(f, tf, QTextFormat::TableCellRightPadding) + f.rightBorder();
    // Down: from the bottom of the row above (content may sit lower in a vertically centred cell).
    const double gora = c.row() == 0 ? uklad->frameBoundingRect(tabela).top() : DolWiersza(tabela, c.row() - 1);
    const double dol = DolWiersza(tabela, c.row() + c.rowSpan() - 1);

    // The page that prints the cell, and the cell's place on it: the slice of that page starts below the
    // page header.
    double y = gora;
    const mir::druk::UkladStron& u = UkladWydruku;
    if (u.LiczbaStron > 0 && u.Tresc == tabela->document()) {
        const int s = std::clamp(u.StronaPunktu(u.PunktCiala((gora + dol) / 2)), 1, u.LiczbaStron);
        if (strona)
            *strona = s;
        y = u.PunktCiala(gora) - u.GoraWycinka(s) + u.WysokoscNaglowka;
    }
    return QRect(qRound(lewa), qRound(y), qRound(prawa - lewa), qRound(dol - gora));
}

// The qualification questionnaire --------------------------------------------------------------------

void TFormCreateWydruk::PrzygotujAnkieteKwalifikacyjna(const uslugi::MigawkaFormularza& upowaznienie,
                                                       const QString& pytania)
{
    QStringList lista;
    for (const QString& linia : PodzielNaLinie(pytania)) {
        const QString p = linia.trimmed();
        if (!p.isEmpty())
            lista << p;
    }
    ZacznijDokumentDoPodpisu(*this, QStringLiteral("ANKIETA WSTĘPNEJ KWALIFIKACJI"),
                             QStringLiteral("Ankieta wstępnej kwalifikacji"));
    const Miejsce cialo(&RichViewEdit1);
    TabelaPacjenta(upowaznienie, cialo, 230, false);
    DodajTekst(cialo, QString(), 12, 1);

    // Without a question there is nothing to answer: no table and no fields.
    QTextTable* t = lista.isEmpty() ? nullptr : DodajTabele(cialo, lista.size(), 6);
    for (int w = 0; t && w < lista.size(); ++w) {
        PierwszaLinia(t, w, 0, QString::number(w + 1), 0, -1);
        PierwszaLinia(t, w, 1, lista.at(w), 0, -1);
        DodajTekst(Miejsce(t, w, 1), QString(), 0, 1);
        DodajTekst(Miejsce(t, w, 1), QString(), 0, 1);
        PierwszaLinia(t, w, 2, QStringLiteral("[ ]"), 14, 1);
        PierwszaLinia(t, w, 3, QStringLiteral("Tak"), 14, 6);
        PierwszaLinia(t, w, 4, QStringLiteral("[ ]"), 14, 1);
        PierwszaLinia(t, w, 5, QStringLiteral("Nie"), 14, 6);
        for (int k = 2; k <= 5; ++k)
            UstawWyrownaniePionowe(t, w, k, Qt::AlignTop);
    }
    if (t) {
        UstawSzerokoscKolumny(t, 0, 20);
        for (int k = 2; k <= 5; ++k)
            UstawSzerokoscKolumny(t, k, 30);
    }
    for (int i = 0; i < 5; ++i)
        DodajTekst(cialo, QString(), 0, 10);
    TabelaPodpisu(*this, cialo, Zaznaczona(upowaznienie, kAutoDataIMiejsce), QStringLiteral("Czytelny podpis"));
    FormatujIPaginuj(*this);

    // Each answer box: a square as wide as the cell, its lower edge a third of that below the cell's top.
    for (int w = 0; t && w < lista.size(); ++w) {
        const QString pytanie = QStringLiteral("pytanie_%1").arg(w + 1);
        for (const auto& [kolumna, koncowka] : {std::pair{2, "_tak"}, std::pair{4, "_nie"}}) {
            int strona = 1;
            const QRect c = KomorkaNaStronie(t, w, kolumna, &strona);
            const int bok = c.width();
            UstawProstokatPola(c.x() + bok / 3, c.y() + bok / 3, bok, bok, 1);
            SignField pole = PoleWyboru(pytanie + QLatin1String(koncowka), QStringLiteral("radio"), true, pytanie,
                                        true, false);
            Dodaj(*this, pole, strona);
        }
    }
}

// The authorisation statement ------------------------------------------------------------------------

void TFormCreateWydruk::PrzygotujUpowaznienie(const uslugi::MigawkaFormularza& upowaznienie, bool puste)
{
    const uslugi::MigawkaFormularza& m = upowaznienie;
    const bool tak = Zaznaczona(m, kUpowazniam);
    const bool nie = Zaznaczona(m, kNieUpowazniam);
    const bool info = Zaznaczona(m, kInfoOStanie);
    const bool dokumentacja = Zaznaczona(m, kDokumentacja);

    ZacznijDokumentDoPodpisu(*this, QStringLiteral("OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"),
                             QStringLiteral("Dostęp do informacji o stanie zdrowia i dokumentacji medycznej"));
    const Miejsce cialo(&RichViewEdit1);
    TabelaPacjenta(m, cialo, 300, true);
    DodajTekst(cialo, QStringLiteral("Oświadczam, że"), 0, 2);
    if (puste)
        DodajTekst(cialo, QStringLiteral(" (właściwe zaznaczyć) "), 0, -1);
    DodajTekst(cialo, QString(), 12, 1);

    auto znak = [&](QTextTable* t, int w, int k, bool wlaczony) {
        // Its blanks do not break: a mark cut in two would leave its bracket on a line of its own.
        const bool wybrany = !puste && wlaczony;
        const QString tekst = ZnakWyboru(wybrany).replace(QLatin1Char(' '), QChar(0x00A0));
        PierwszaLinia(t, w, k, tekst, StylZnakuWyboru(puste, wybrany), -1);
    };
    QTextTable* upo = DodajTabele(cialo, 8, 3);
    znak(upo, 0, 0, tak);
    PierwszaLinia(upo, 0, 1, QStringLiteral("Upoważniam "), 31, -1);
    const QString etykiety[] = {QStringLiteral("Imię i nazwisko osoby upoważnionej:"),
                                QStringLiteral("PESEL lub nazwa i nr dokumentu tożsamości:"),
                                QStringLiteral("Numer telefonu i/lub adres:")};
    const QString wartosci[] = {m.Tekst(kOsobaNazwa), m.Tekst(kOsobaPesel), m.Tekst(kOsobaTelefon)};
    const bool kropki = puste || !tak;
    for (int i = 0; i < 3; ++i) {
        const int w = i + 1;
        PierwszaLinia(upo, w, 1, etykiety[i], 0, 3);
        if (kropki)
            PierwszaLinia(upo, w, 2, QString(70, QLatin1Char(' ')), 19, 6);
        else
            PierwszaLinia(upo, w, 2, QLatin1Char(' ') + wartosci[i], 14, 6);
        for (int k = 1; k <= 2; ++k) {
            UstawWyrownaniePionowe(upo, w, k, Qt::AlignVCenter);
            UstawWysokoscKomorki(upo, w, k, 25);
        }
    }
    znak(upo, 5, 0, nie);
    PierwszaLinia(upo, 5, 1, QStringLiteral("Nie upoważniam nikogo "), 31, -1);
    UstawSzerokoscKolumny(upo, 0, SzerokoscKolumnyZnakow());
    UstawSzerokoscKolumny(upo, 1, 300);
    DodajTekst(cialo, QString(), 0, 10);

    QTextTable* zakres = DodajTabele(cialo, 2, 3);
    znak(zakres, 0, 1, info);
    znak(zakres, 1, 1, dokumentacja);
    PierwszaLinia(zakres, 0, 2, QStringLiteral("do uzyskania informacji o stanie mojego zdrowia"), 31, -1);
    PierwszaLinia(zakres, 1, 2, QStringLiteral("do uzyskania wglądu do dokumentacji medycznej"), 31, -1);
    UstawSzerokoscKolumny(zakres, 0, 100);
    UstawSzerokoscKolumny(zakres, 1, SzerokoscKolumnyZnakow());
    for (int i = 0; i < 7; ++i)
        DodajTekst(cialo, QString(), 0, 10);
    TabelaPodpisu(*this, cialo, Zaznaczona(m, kAutoDataIMiejsce), QStringLiteral("Podpis pacjenta"));
    DodajTekst(cialo, QString(), 0, 10);
    DodajTekst(cialo, QString(), 0, 10);
    FormatujIPaginuj(*this);

    const QString grupa = QStringLiteral("pytanie_upowazniam");
    SignField pole = PoleWyboru(QStringLiteral("pytanie_upowazniam_tak"), QStringLiteral("radio"), true, grupa, true,
                                !puste && tak);
    Dodaj(*this, pole, PoleZnaku(*this, upo, 0, 0));
    pole = PoleWyboru(QStringLiteral("pytanie_upowazniam_nie"), QStringLiteral("radio"), true, grupa, true, !puste && nie);
    Dodaj(*this, pole, PoleZnaku(*this, upo, 5, 0));

    // The authorised person's data count only when the patient authorises someone; the edits' texts are
    // offered on the tablet also for a blank form.
    const struct {
        const char* nazwa;
        const char* tytul;
    } wejscia[] = {{"imie_nazwisko_upo", "Imię i nazwisko osoby upoważnionej"},
                   {"pesel_adres_upo", "PESEL lub nazwa i nr dokumentu"},
                   {"telefon_upo", "Numer telefonu i/lub adres"}};
    for (int i = 0; i < 3; ++i) {
        pole = PoleWyboru(QString::fromUtf8(wejscia[i].nazwa), QStringLiteral("input"), true, wartosci[i], false, false);
        pole.title = QString::fromUtf8(wejscia[i].tytul);
        pole.UstawRodzica(QStringLiteral("pytanie_upowazniam_tak"));
        int strona = 1;
        const QRect c = KomorkaNaStronie(upo, i + 1, 2, &strona);
        UstawProstokatPola(c.x(), c.y() + static_cast<int>(-c.height() * 0.7), c.width(), c.height(), 0);
        Dodaj(*this, pole, strona);
        pole.UstawRodzica(QString());
    }

    pole = PoleWyboru(QStringLiteral("upo_do_stanu_zdrowia"), QStringLiteral("checkbox"), false, QString(), false,
                      !puste && info);
    Dodaj(*this, pole, PoleZnaku(*this, zakres, 0, 1));
    pole = PoleWyboru(QStringLiteral("upo_do_dokumentacji_medycznej"), QStringLiteral("checkbox"), false, QString(),
                      false, !puste && dokumentacja);
    Dodaj(*this, pole, PoleZnaku(*this, zakres, 1, 1));
}

// The titled statement -------------------------------------------------------------------------------

void TFormCreateWydruk::PrzygotujOswiadczenie(int rodzaj, const QString& nazwa, const QString& adres,
    const QString& pesel, const QString& telefon, const QString&, const QString& tytul, const QString& tekst)
{
    WyczyscDokument();
    DodajNaglowek(false, QString(), QString(), false);
    // The document has no fields; those of the document before must not go out with it.
    WyczyscPolaPodpisu(gSignFields);
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    TytulDokumentu = tytul;
    DodajTekst(cialo, QString(), 12, 1);
    DodajLinie(cialo, tytul, 16, 1, 1);
    DodajTekst(cialo, QString(), 12, 1);
    if (!nazwa.isEmpty()) {
        const std::pair<const char*, QString> dane[] = {
            {"Nazwisko i imię:   ", nazwa}, {"PESEL:   ", pesel}, {"zamieszkały(a):   ", adres}, {"telefon:   ", telefon}};
        for (const auto& [etykieta, wartosc] : dane) {
            DodajTekst(cialo, QString::fromUtf8(etykieta), 14, 2);
            DodajTekst(cialo, wartosc, 0, -1);
        }
        DodajTekst(cialo, QString(), 0, 1);
        DodajTekst(cialo, QString(), 12, 1);
    }
    DodajLinie(cialo, tekst, 0, 7, 7);
    if (rodzaj == 100 || rodzaj == 110) {
        QTextTable* t = DodajTabele(cialo, 1, 1, 400);
        UstawWyrownanieTabeli(t, 3);
        UstawTrzymajRazem(t, true);
        PierwszaLinia(t, 0, 0, QString(), 12, 1);
        for (int i = 0; i < 3; ++i)
            DodajTekst(Miejsce(t, 0, 0), QString(), 12, 1);
        DodajTekst(Miejsce(t, 0, 0), QString(48, QLatin1Char(' ')), 15, 1);
        DodajTekst(Miejsce(t, 0, 0), QStringLiteral("Podpis pacjenta"), 3, 1);
    }
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
