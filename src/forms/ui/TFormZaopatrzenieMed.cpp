// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormZaopatrzenieMed.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/DokumentyUrzedowe.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

// One clock shared by all instances of the dialog and empty by default, in which case Dzis takes
// the system date. The constructor already asks for the date, so a replacement must be set before
// the dialog is created.
std::function<QDate()> TFormZaopatrzenieMed::Zegar;

namespace {

// Both counts include the row and the column of labels, which leaves four by four cells for
// values.
constexpr int kWierszeOkularow = 5, kKolumnyOkularow = 5;

// Numbers of the spectacles grid are shown with two decimals; the cell keeps what was typed.
class DwaMiejscaPoPrzecinku : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes only what is painted: "1,5" is shown as "1,50" and "-0.25" as "-0,25". Empty cells,
    // labels and other text that is not a number fall through to the default display.
    QString displayText(const QVariant& wartosc, const QLocale& jezyk) const override
    {
        const QString tekst = wartosc.toString();
        bool ok = false;
        const double liczba = QString(tekst).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            return QStyledItemDelegate::displayText(wartosc, jezyk);
        return QString::number(liczba, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    }
};

QTableWidget* SiatkaOkularow()
{
    auto* g = Nazwany(new QTableWidget(kWierszeOkularow, kKolumnyOkularow), "AdvStringGridOkulary");
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // The grid is given as the parent because setItemDelegate does not take ownership of the
    // delegate.
    g->setItemDelegate(new DwaMiejscaPoPrzecinku(g));
    const int szerokosci[kKolumnyOkularow] = {90, 78, 81, 64, 64};
    // The widths are summed as they are set, 90 + 78 + 81 + 64 + 64 = 377, and the total fixes the
    // width of the whole grid below.
    int szerokosc = 0;
    for (int k = 0; k < kKolumnyOkularow; ++k) {
        g->setColumnWidth(k, szerokosci[k]);
        szerokosc += szerokosci[k];
    }
    for (int w = 0; w < kWierszeOkularow; ++w)
        g->setRowHeight(w, 22);
    const QStringList kolumny = {QString(), QStringLiteral("Sfera"), QStringLiteral("Cylinder"), QStringLiteral("Oś"),
                                 QStringLiteral("Pryzma")};
    const QStringList wiersze = {QString(), QStringLiteral("Do dali OP"), QStringLiteral("Do dali OL"),
                                 QStringLiteral("Do bliży OP"), QStringLiteral("Do bliży OL")};
    // Makes a label cell. With Qt::ItemIsEnabled as its only flag it can be neither selected nor
    // edited, and the button colour sets it apart from the value cells.
    const auto staly = [g](int w, int k, const QString& tekst, Qt::Alignment wyrownanie) {
        auto* it = new QTableWidgetItem(tekst);
        it->setFlags(Qt::ItemIsEnabled);
        it->setTextAlignment(wyrownanie | Qt::AlignVCenter);
        it->setBackground(g->palette().button());
        g->setItem(w, k, it);
    };
    // Column 0 is filled from row 0, so this loop also makes the blank corner cell. The next loop
    // therefore starts at column 1.
    for (int w = 0; w < kWierszeOkularow; ++w)
        staly(w, 0, wiersze.at(w), Qt::AlignRight);
    for (int k = 1; k < kKolumnyOkularow; ++k)
        staly(0, k, kolumny.at(k), Qt::AlignHCenter);
    // The size is exactly that of the cells and the frame, 377 by 5 * 22 = 110 plus the frame on
    // both sides, so nothing is left to scroll and the bars are switched off. A change of row
    // height must be made here too.
    g->setFixedSize(szerokosc + 2 * g->frameWidth(), kWierszeOkularow * 22 + 2 * g->frameWidth());
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// An entitlement edit with its label named after it, since the label is printed with it.
QWidget* EdycjaZEtykieta(QLineEdit*& pole, const char* nazwa, const QString& etykieta)
{
    // The pointer is taken by reference, so the caller's member is set here, while the returned
    // widget is only the holder of the label and the edit.
    pole = Edycja(nazwa);
    auto* e = new QLabel(etykieta);
    // The label's name is derived from the edit's: AdvComboBoxKodUprawnienRD gets
    // AdvComboBoxKodUprawnienRDEditLabel. Renaming the edit therefore renames the label as well.
    e->setObjectName(QString::fromLatin1(nazwa) + QStringLiteral("EditLabel"));
    e->setBuddy(pole);
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(e);
    l->addWidget(pole);
    return w;
}

}  // namespace

// Builds all controls first, then connects them, and applies the visibility rule last, because
// that rule and the search for check boxes need the finished controls. Widgets created without a
// parent get one from the layout they are put in.
TFormZaopatrzenieMed::TFormZaopatrzenieMed(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormZaopatrzenieMed"));
    setWindowTitle(QStringLiteral("Zlecenie Na Zaopatrzenie W Wyroby Medyczne"));
    auto* glowny = new QVBoxLayout(this);

    auto* pacjent = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  ")), "GroupBoxPacjent");
    auto* gp = new QGridLayout(pacjent);
    AdvEditPacjentPacjentNazwisko = Edycja("AdvEditPacjentPacjentNazwisko");
    AdvEditPacjentPacjentImie = Edycja("AdvEditPacjentPacjentImie");
    AdvEditPacjentPacjentPesel = Edycja("AdvEditPacjentPacjentPesel");
    gp->addWidget(ZPodpisem(QStringLiteral("Nazwisko"), AdvEditPacjentPacjentNazwisko), 0, 0);
    gp->addWidget(ZPodpisem(QStringLiteral("Imię"), AdvEditPacjentPacjentImie), 0, 1);
    gp->addWidget(ZPodpisem(QStringLiteral("PESEL"), AdvEditPacjentPacjentPesel), 0, 2);
    glowny->addWidget(pacjent);

    auto* uprawnienia = new QGridLayout;
    AdvComboBoxKodUprawnien =
        Lista("AdvComboBoxKodUprawnien", {"X", "AZ", "CN", "DN", "IB", "IN", "IW", "PO", "WP", "ZK", "S"});
    // The list is only a help: a code that is not on it can be typed, which is why UstawPacjenta
    // clears the text besides the selection.
    AdvComboBoxKodUprawnien->setEditable(true);
    AdvComboBoxKodUprawnien->setMaxVisibleItems(10);
    uprawnienia->addWidget(ZPodpisem(QStringLiteral("Kod uprawnień"), AdvComboBoxKodUprawnien), 0, 0);
    uprawnienia->addWidget(EdycjaZEtykieta(AdvComboBoxKodUprawnienRD, "AdvComboBoxKodUprawnienRD",
                                           QStringLiteral("Rodzaj dokumentu")), 0, 1);
    uprawnienia->addWidget(EdycjaZEtykieta(AdvComboBoxKodUprawnienNR, "AdvComboBoxKodUprawnienNR",
                                           QStringLiteral("Nr dokumentu uprawnień")), 0, 2);
    uprawnienia->addWidget(EdycjaZEtykieta(AdvComboBoxKodUprawnienDWAZ, "AdvComboBoxKodUprawnienDWAZ",
                                           QStringLiteral("Data ważności")), 0, 3);
    uprawnienia->addWidget(EdycjaZEtykieta(AdvComboBoxKodUprawnienDWYS, "AdvComboBoxKodUprawnienDWYS",
                                           QStringLiteral("Data wystawienia")), 0, 4);
    uprawnienia->addWidget(EdycjaZEtykieta(AdvComboBoxKodUprawnienPWZWysyawcy, "AdvComboBoxKodUprawnienPWZWysyawcy",
                                           QStringLiteral("Numer PWZ wystawcy")), 0, 5);
    glowny->addLayout(uprawnienia);

    auto* wiersz = new QHBoxLayout;
    CheckBoxCiaza = Pole("CheckBoxCiaza", QStringLiteral("Ciąża"));
    KontynuacjaZlecenia = Pole("KontynuacjaZlecenia", QStringLiteral("Kontynuacja zlecenia"));
    DateTimePickerData = Nazwany(new QDateEdit, "DateTimePickerData");
    DateTimePickerData->setDisplayFormat(kFormatDaty);
    DateTimePickerData->setCalendarPopup(true);
    wiersz->addWidget(CheckBoxCiaza);
    wiersz->addWidget(KontynuacjaZlecenia);
    wiersz->addStretch(1);
    wiersz->addWidget(new QLabel(QStringLiteral("Data wystawienia zlecenia:")));
    wiersz->addWidget(DateTimePickerData);
    glowny->addLayout(wiersz);

    auto* kolumny = new QHBoxLayout;
    glowny->addLayout(kolumny, 1);

    // The device and the reasons on the left.
    auto* lewa = new QGridLayout;
    kolumny->addLayout(lewa, 3);
    AdvEditGrupaiLiczba = Edycja("AdvEditGrupaiLiczba");
    SpeedButton1 = skierowania::PrzyciskSlownika("SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("Kody wyrobów medycznych wydawanych na zlecenie"));
    lewa->addWidget(ZPodpisem(QStringLiteral("Grupa i liczba porządkowa"),
                              skierowania::ZPrzyciskiem(AdvEditGrupaiLiczba, SpeedButton1)), 0, 0);
    MemoWyrobMedyczny = Memo("MemoWyrobMedyczny", 46);
    lewa->addWidget(ZPodpisem(QStringLiteral("Nazwa wyrobu medycznego"), MemoWyrobMedyczny), 1, 0);
    MemoDodatkoweKryteria = Memo("MemoDodatkoweKryteria", 40);
    lewa->addWidget(ZPodpisem(QStringLiteral("Kryteria przyznania"), MemoDodatkoweKryteria), 2, 0);
    MemoDodatkoweInformacjeOWyrobie = Memo("MemoDodatkoweInformacjeOWyrobie", 40);
    lewa->addWidget(ZPodpisem(QStringLiteral("Dodatkowe informacje dotyczące wyrobu"), MemoDodatkoweInformacjeOWyrobie),
                    3, 0);
    MemoUzasadnienieMedyczne = Memo("MemoUzasadnienieMedyczne", 40);
    lewa->addWidget(ZPodpisem(QStringLiteral("Uzasadnienie medyczne przyznania większej liczby sztuk wyrobu (gdy 47ZN, "
                                             "47DN, 47ZDN)"),
                              MemoUzasadnienieMedyczne),
                    4, 0);
    // A memo in spite of its prefix, so code that handles it must treat it as a QPlainTextEdit.
    AdvEditKodICD10 = Memo("AdvEditKodICD10", 40);
    lewa->addWidget(ZPodpisem(QStringLiteral("Kod ICD-10 (uzasadnienie)"), AdvEditKodICD10), 5, 0);
    lewa->setRowStretch(6, 1);

    // Side, stomas, quantities, spectacles and the shortening on the right.
    auto* prawa = new QGridLayout;
    kolumny->addLayout(prawa, 2);
    auto* strony = new QHBoxLayout;
    CheckBoxZaopLewostronne = Pole("CheckBoxZaopLewostronne", QStringLiteral("Umiejscowienie lewostronne"));
    CheckBoxZaopPrawostronne = Pole("CheckBoxZaopPrawostronne", QStringLiteral("prawostronne"));
    CheckBoxZaopNiedotyczy = Pole("CheckBoxZaopNiedotyczy", QStringLiteral("Nie dotyczy"));
    strony->addWidget(CheckBoxZaopLewostronne);
    strony->addWidget(CheckBoxZaopPrawostronne);
    strony->addWidget(CheckBoxZaopNiedotyczy);
    strony->addStretch(1);
    prawa->addLayout(strony, 0, 0, 1, 4);

    auto* przetoki = new QHBoxLayout;
    // A line edit in spite of its name. The searches for QCheckBox children do not find it, and
    // UstawPacjenta clears it along with the other edits.
    CheckBoxLiczbaPrzetok = Edycja("CheckBoxLiczbaPrzetok");
    CheckBoxLiczbaPrzetok->setFixedWidth(40);
    przetoki->addWidget(new QLabel(QStringLiteral("Liczba przetok")));
    przetoki->addWidget(CheckBoxLiczbaPrzetok);
    const char* nazwyPrzetok[5] = {"CheckBoxPrzetoka1", "CheckBoxPrzetoka2", "CheckBoxPrzetoka3", "CheckBoxPrzetoka4",
                                   "CheckBoxPrzetoka5"};
    const char* rodzajePrzetok[5] = {"urostomia", "kolostomia", "ileostomia", "nefrostomia", "inna"};
    // The array counts from 0 and the control names from 1: CheckBoxPrzetoka[0] is
    // CheckBoxPrzetoka1, the urostomy. The two tables above must stay in the same order.
    for (int i = 0; i < 5; ++i) {
        CheckBoxPrzetoka[i] = Pole(nazwyPrzetok[i], QString::fromLatin1(rodzajePrzetok[i]));
        przetoki->addWidget(CheckBoxPrzetoka[i]);
    }
    przetoki->addStretch(1);
    prawa->addLayout(przetoki, 1, 0, 1, 4);

    AdvEditLiczbaSztuk = Edycja("AdvEditLiczbaSztuk");
    AdvEditLiczbaSztukMsc = Edycja("AdvEditLiczbaSztukMsc");
    // The months are worked out from the date at construction. Index -1 then leaves the box with
    // no month chosen, instead of the first one that a filled list would select.
    AdvComboBoxOkres = Lista("AdvComboBoxOkres", mir::MiesiaceZaopatrzenia(Dzis()));
    AdvComboBoxOkres->setCurrentIndex(-1);
    // The empty first entry makes the index equal to the number of months, so index 3 is "3". It
    // also brings the list to 13 entries, the number set as visible below.
    QStringList miesiecy{QString()};
    for (int i = 1; i <= 12; ++i)
        miesiecy << QString::number(i);
    AdvComboBoxLiczbaMsc = Lista("AdvComboBoxLiczbaMsc", miesiecy);
    AdvComboBoxLiczbaMsc->setMaxVisibleItems(13);
    AdvComboBoxLiczbaMsc->setCurrentIndex(-1);
    prawa->addWidget(ZPodpisem(QStringLiteral("Liczba sztuk"), AdvEditLiczbaSztuk), 2, 0);
    prawa->addWidget(ZPodpisem(QStringLiteral("Liczba sztuk na miesiąc"), AdvEditLiczbaSztukMsc), 2, 1);
    prawa->addWidget(ZPodpisem(QStringLiteral("Pierwszy miesiąc"), AdvComboBoxOkres), 2, 2);
    prawa->addWidget(ZPodpisem(QStringLiteral("Liczba miesięcy"), AdvComboBoxLiczbaMsc), 2, 3);

    AdvStringGridOkulary = SiatkaOkularow();
    prawa->addWidget(AdvStringGridOkulary, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    AdvEditZrenice1 = Edycja("AdvEditZrenice1");
    prawa->addWidget(ZPodpisem(QStringLiteral("Odległość źrenic [mm]"), AdvEditZrenice1), 3, 3, Qt::AlignTop);

    CheckBoxSkrocenie = Pole("CheckBoxSkrocenie", QStringLiteral("Skrócenie okresu użytkowania"));
    prawa->addWidget(CheckBoxSkrocenie, 4, 0, 1, 4);
    LabelSkrocenieKryterium =
        Nazwany(new QLabel(QStringLiteral("Kryterium skrócenia okresu użytkowania")), "LabelSkrocenieKryterium");
    MemoSkrocenieKryterium = Memo("MemoSkrocenieKryterium", 40);
    LabelSkrocenieUzasadnienie =
        Nazwany(new QLabel(QStringLiteral("Uzasadnienie skrócenia okresu użytkowania")), "LabelSkrocenieUzasadnienie");
    MemoSkrocenieUzasadnienie = Memo("MemoSkrocenieUzasadnienie", 40);
    prawa->addWidget(LabelSkrocenieKryterium, 5, 0, 1, 4);
    prawa->addWidget(MemoSkrocenieKryterium, 6, 0, 1, 4);
    prawa->addWidget(LabelSkrocenieUzasadnienie, 7, 0, 1, 4);
    prawa->addWidget(MemoSkrocenieUzasadnienie, 8, 0, 1, 4);
    prawa->setRowStretch(9, 1);

    // The dictionary's choice lands here before it is split into code and name.
    AdvEditPom = Edycja("AdvEditPom");
    AdvEditPom->setAccessibleName(QStringLiteral("Na stanowisku"));
    // This edit is in no layout, so nothing else would give it a parent. Without one it would not
    // be destroyed with the dialog.
    AdvEditPom->setParent(this);
    AdvEditPom->hide();

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { done(mrOk); }));

    DateTimePickerData->setDate(Dzis());
    // Runs after the last check box is created, since findChildren sees only those that exist by
    // now. The clicked signal comes from the user's clicks and not from setChecked, so code that
    // sets a box must call the handler itself, as UstawPacjenta does.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::clicked, this, [this] { CheckBoxZaopLewostronneClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    CheckBoxZaopLewostronneClick();
    resize(1040, 700);
}

TFormZaopatrzenieMed::~TFormZaopatrzenieMed() = default;

// The single source of today's date here, used for the date of issue and for the list of months.
QDate TFormZaopatrzenieMed::Dzis() const { return Zegar ? Zegar() : QDate::currentDate(); }

void TFormZaopatrzenieMed::showEvent(QShowEvent* e)
{
    // Applied again before each showing, because a box set by code while the dialog was hidden has
    // not run the rule.
    CheckBoxZaopLewostronneClick();
    OknoWpisu::showEvent(e);
}

// Prepares the form for another patient: reads the card, puts in the name and PESEL, then resets
// the fields of the order listed below. The resetting does not depend on the reading; only the
// result tells the caller whether the row was read.
int TFormZaopatrzenieMed::UstawPacjenta(int idKarty)
{
    mir::WierszKartoteki w;
    // A database given in Baza comes before the one of the data module. With neither, db is null,
    // the read is skipped and the method ends with -1.
    mir::DbConnection* db = Baza ? Baza : (MirDM ? &MirDM->ADOBazaMirovel : nullptr);
    // A row that cannot be read still empties the order, so no earlier patient's data can be printed.
    const bool przeczytano = db && mir::CzytajWierszKartoteki(*db, idKarty, w);
    AdvEditPacjentPacjentNazwisko->setText(w.Nazwisko);
    AdvEditPacjentPacjentImie->setText(w.Imie);
    AdvEditPacjentPacjentPesel->setText(w.Pesel);

    AdvComboBoxKodUprawnien->setCurrentIndex(-1);
    // The box is editable, so text typed by hand has to go as well as the selected entry.
    AdvComboBoxKodUprawnien->setEditText(QString());
    for (QLineEdit* e : {AdvComboBoxKodUprawnienRD, AdvComboBoxKodUprawnienNR, AdvComboBoxKodUprawnienDWAZ,
                         AdvComboBoxKodUprawnienDWYS, AdvComboBoxKodUprawnienPWZWysyawcy, AdvEditLiczbaSztuk,
                         AdvEditGrupaiLiczba, AdvEditZrenice1, CheckBoxLiczbaPrzetok, AdvEditLiczbaSztukMsc, AdvEditPom})
        e->clear();
    for (QPlainTextEdit* m : {MemoSkrocenieKryterium, MemoSkrocenieUzasadnienie, MemoWyrobMedyczny,
                              MemoDodatkoweKryteria, MemoDodatkoweInformacjeOWyrobie, MemoUzasadnienieMedyczne})
        m->clear();
    // Covers every check box of the dialog, so one added later is reset without a change here.
    // setChecked does not emit clicked, hence the direct call of the visibility rule afterwards.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
    CheckBoxZaopLewostronneClick();
    DateTimePickerData->setDate(Dzis());
    // Starts at 1 in both directions to keep the labels. setItem deletes the item it replaces, and
    // a new item has the default flags, so the cells stay editable.
    for (int r = 1; r < kWierszeOkularow; ++r)
        for (int k = 1; k < kKolumnyOkularow; ++k)
            AdvStringGridOkulary->setItem(r, k, new QTableWidgetItem);
    AdvComboBoxOkres->setCurrentIndex(-1);
    AdvComboBoxLiczbaMsc->setCurrentIndex(-1);
    return przeczytano ? 1 : -1;
}

// Serves all check boxes, though only CheckBoxSkrocenie decides. Unticking it hides the two memos
// and their labels but does not empty them, so their text is still there when it is ticked again.
void TFormZaopatrzenieMed::CheckBoxZaopLewostronneClick()
{
    const bool widoczne = CheckBoxSkrocenie->isChecked();
    // The list type is spelled out because labels and memos have different pointer types, from
    // which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSkrocenieKryterium, MemoSkrocenieKryterium,
                                                      LabelSkrocenieUzasadnienie, MemoSkrocenieUzasadnienie})
        w->setVisible(widoczne);
}

// Lets the user pick a device code from the dictionary and spreads the pick over two fields, the
// code into AdvEditGrupaiLiczba and the name into MemoWyrobMedyczny, replacing what was there.
void TFormZaopatrzenieMed::SpeedButton1Click()
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& slownik = wizyty->FormSlownikWybor();
    // In the single-choice mode the choice is the caller's: none is offered as made.
    slownik.UstawWybrane({});
    slownik.WstawZeSlownika(QStringLiteral("KODYWROBMED2"),
                            QStringLiteral("Kody wyrobów medycznych wydawanych na zlecenie"), AdvEditPom, true);
    // The pick is taken from the dictionary's result and not from the text of AdvEditPom.
    const uslugi::WynikSlownika wynik = slownik.Wynik();
    // When nothing was inserted or the choice is empty, the code and name already on the form stay
    // as they are.
    if (!wynik.Wstawiono || wynik.Wybrane.isEmpty())
        return;
    const mir::WpisWyrobu wpis = mir::PodzielWpisWyrobu(wynik.Wybrane.last());
    AdvEditGrupaiLiczba->setText(wpis.Kod);
    MemoWyrobMedyczny->setPlainText(wpis.Nazwa);
}

// The entry form is made on the first call and kept, so the operation is registered once. Later
// calls return the same object, which the dialog owns.
FormularzWpisuOkna& TFormZaopatrzenieMed::Wpis()
{
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { CheckBoxZaopLewostronneClick(); });
        // Lets the patient be set by operation name, with the card id as the first argument. A
        // missing argument becomes -1, and the 1 or -1 of UstawPacjenta is passed back as the
        // result.
        wpis_->DodajOperacje(QStringLiteral("UstawPacjenta"),
                             [this](const QVariantList& a) { return QVariant(UstawPacjenta(a.value(0, -1).toInt())); });
    }
    return *wpis_;
}

#include "moc_TFormZaopatrzenieMed.cpp"
