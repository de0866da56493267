/*
 * Edits either a sick-leave period or a pregnancy observation in one dialog, where the page in
 * view is itself the mode. The constructor builds both pages and wires their signals; a caller
 * then prepares one page with UstawZwolnienie or UstawObserwacje, runs ShowModal and, after mrOk,
 * reads the results. Saving branches on the current page: a sick leave only fixes its day count,
 * while an observation is turned into name/value fields and display texts. Observations pass
 * through the shared mir::gRaportForm both when loaded and when saved, so each use overwrites what
 * the previous one left there.
 */
#include "forms/ui/Zwolnienielekarskie.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

#include "data/DataCzas.h"
#include "data/OpisyPol.h"
#include "data/PytaniaIKomunikaty.h"
#include "shell/Globalne.h"

namespace {

// These keys are written by Button2Click and looked up by UstawObserwacje, so changing one leaves
// observations already saved under the old key unreadable.
const char kTyp[] = "TYPE";
const char kDataPorodu[] = "PH_DATA_PORODU";
const char kCiazaMnoga[] = "PH_CIAZA_MNOGA";
const char kZakonczenie[] = "PH_ZAKONCZENIE_CIAZY";
const char kMetoda[] = "PH_METODA_WYLICZENIA_DATY";

// Both defaults are positions in the lists the constructor fills, so they must follow any change
// in the order of those entries.
constexpr int kDomyslnaMetoda = 1;       // last menstruation
constexpr int kDomyslneZakonczenie = 0;  // "Poród"

QDateEdit* Data(QWidget* rodzic, const char* nazwa)
{
    auto* d = new QDateEdit(rodzic);
    d->setObjectName(QLatin1String(nazwa));
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* Lista(QWidget* rodzic, const char* nazwa, const QStringList& pozycje)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QLatin1String(nazwa));
    c->addItems(pozycje);
    return c;
}

QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(QLatin1String(nazwa));
    return l;
}

}  // namespace

TFormZwolnienieForm::TFormZwolnienieForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormZwolnienieForm"));
    setWindowTitle(NazwaProgramu);
    auto* glowny = new QVBoxLayout(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    glowny->addWidget(PageControl1, 1);

    // The pages start without a parent; addTab hands them over to the tab widget, which then owns
    // them together with their controls.
    TabSheetZwolniena = new QWidget;
    TabSheetZwolniena->setObjectName(QStringLiteral("TabSheetZwolniena"));
    auto* zw = new QFormLayout(TabSheetZwolniena);
    DateTimePickerDataOd = Data(TabSheetZwolniena, "DateTimePickerDataOd");
    DateTimePickerDo = Data(TabSheetZwolniena, "DateTimePickerDo");
    Label4 = Etykieta(TabSheetZwolniena, "Label4", QStringLiteral("1"));
    MemoUwagi = new QPlainTextEdit(TabSheetZwolniena);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    // Tab moves on to the next control instead of typing a tab character into the remarks.
    MemoUwagi->setTabChangesFocus(true);
    zw->addRow(QStringLiteral("Zwolnienie od dnia"), DateTimePickerDataOd);
    zw->addRow(QStringLiteral("Zwolnienie do dnia"), DateTimePickerDo);
    zw->addRow(QStringLiteral("Liczba dni"), Label4);
    zw->addRow(QStringLiteral("Uwagi"), MemoUwagi);
    PageControl1->addTab(TabSheetZwolniena, QStringLiteral("Rejestr zwolnień lekarskich"));

    TabSheetObserwacja = new QWidget;
    TabSheetObserwacja->setObjectName(QStringLiteral("TabSheetObserwacja"));
    auto* ob = new QFormLayout(TabSheetObserwacja);
    LabelTyp = Etykieta(TabSheetObserwacja, "LabelTyp", QStringLiteral("Typ"));
    // The position of the chosen entry is what gets saved as TYPE and what the handlers test: 0
    // reports a pregnancy, 1 its end. Reordering the entries would change the meaning of saved
    // observations.
    AdvComboBoxTypObserwacji = Lista(TabSheetObserwacja, "AdvComboBoxTypObserwacji",
                                     {QStringLiteral("Zgłoszenie ciąży"), QStringLiteral("Zgłoszenie zakończenia ciąży")});
    LabelDataPorodu = Etykieta(TabSheetObserwacja, "LabelDataPorodu", QStringLiteral("Data porodu"));
    DateTimePickerDataPorodu = Data(TabSheetObserwacja, "DateTimePickerDataPorodu");
    LabelMetoda = Etykieta(TabSheetObserwacja, "LabelMetoda", QStringLiteral("Metoda wyliczenia daty porodu"));
    // Here too the position is the saved value, so new entries belong at the end; the same holds
    // for the list of endings below.
    AdvComboBoxMotodaCiazy = Lista(TabSheetObserwacja, "AdvComboBoxMotodaCiazy",
                                   {QStringLiteral("Data porodu wyliczona na podstawie badania"),
                                    QStringLiteral("Data porodu wyliczona na podstawie ostatniej menstruacji"),
                                    QStringLiteral("Data porodu wyliczona na podstawie ostatniej owulacji")});
    LabelZakonczenie = Etykieta(TabSheetObserwacja, "LabelZakonczenie", QStringLiteral("Zakończenie ciąży"));
    AdvComboBoxSposobZakonczenia = Lista(TabSheetObserwacja, "AdvComboBoxSposobZakonczenia",
                                         {QStringLiteral("Poród"), QStringLiteral("Poród martwy"), QStringLiteral("Inne")});
    CheckBoxCiazaMnoga = new QCheckBox(QStringLiteral("Ciąża mnoga"), TabSheetObserwacja);
    CheckBoxCiazaMnoga->setObjectName(QStringLiteral("CheckBoxCiazaMnoga"));
    // The labels are kept as members rather than passed as plain texts, because
    // AdvComboBoxTypObserwacjiChange hides each one along with its field.
    ob->addRow(LabelTyp, AdvComboBoxTypObserwacji);
    ob->addRow(LabelDataPorodu, DateTimePickerDataPorodu);
    ob->addRow(LabelMetoda, AdvComboBoxMotodaCiazy);
    ob->addRow(LabelZakonczenie, AdvComboBoxSposobZakonczenia);
    ob->addRow(QString(), CheckBoxCiazaMnoga);
    PageControl1->addTab(TabSheetObserwacja, QStringLiteral("Obserwacja"));

    auto* przyciski = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Without this, Enter pressed in a field could trigger one of the buttons and close the
    // dialog.
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);
    przyciski->addStretch(1);
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);

    connect(Button2, &QPushButton::clicked, this, &TFormZwolnienieForm::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormZwolnienieForm::Button1Click);
    // Both dates share one handler, since a move of either can put the end before the start and
    // changes the day count.
    connect(DateTimePickerDataOd, &QDateEdit::dateChanged, this, &TFormZwolnienieForm::DateTimePickerDataOdChange);
    connect(DateTimePickerDo, &QDateEdit::dateChanged, this, &TFormZwolnienieForm::DateTimePickerDataOdChange);
    connect(AdvComboBoxTypObserwacji, &QComboBox::currentIndexChanged, this,
            &TFormZwolnienieForm::AdvComboBoxTypObserwacjiChange);

    // Wide enough for the longest method text, so that the dialog keeps its size whatever the type.
    setMinimumWidth(620);
    resize(620, 300);
    // Runs last because it needs all the controls; it leaves the dialog as a one-day leave
    // starting today, with the observation page hidden.
    UstawZwolnienie(QDate::currentDate(), QDate::currentDate(), QString());
}

bool TFormZwolnienieForm::Obserwacja() const { return PageControl1->currentWidget() == TabSheetObserwacja; }

// The page must already be a tab of PageControl1. It is made current explicitly because hiding the
// current tab makes the widget pick another, and Obserwacja() relies on the current page.
void TFormZwolnienieForm::PokazStrone(QWidget* strona)
{
    const int uzywana = PageControl1->indexOf(strona);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == uzywana);
    PageControl1->setCurrentIndex(uzywana);
}

int TFormZwolnienieForm::LiczDni() const
{
    // Both end days count: from the 10th to the 12th daysTo gives 2, so the result is 3, and a
    // single day gives 1. The absolute value makes the order of the dates irrelevant.
    return static_cast<int>(std::llabs(DateTimePickerDataOd->date().daysTo(DateTimePickerDo->date()))) + 1;
}

void TFormZwolnienieForm::UstawZwolnienie(const QDate& od, const QDate& doDnia, const QString& uwagi)
{
    // The dates are set one after the other, so a new start could briefly lie after the old end.
    // With signals on, the handler would report that and move the end. As it does not run, the day
    // count is refreshed here by hand.
    const QSignalBlocker b1(DateTimePickerDataOd);
    const QSignalBlocker b2(DateTimePickerDo);
    DateTimePickerDataOd->setDate(od);
    DateTimePickerDo->setDate(doDnia);
    Label4->setText(QString::number(LiczDni()));
    MemoUwagi->setPlainText(uwagi);
    PokazStrone(TabSheetZwolniena);
}

// An end before the start is reported and pulled up to the start. With a leave from the 10th to
// the 12th, moving the start to the 15th gives the 15th to the 15th and a count of 1.
void TFormZwolnienieForm::DateTimePickerDataOdChange()
{
    if (DateTimePickerDo->date() < DateTimePickerDataOd->date()) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(
            QStringLiteral("Data końca zwolnienia nie może być wcześniejsza niż data początku zwolnienia!"));
        // Keeps the correction from calling this handler again; the count is refreshed below in
        // either case.
        const QSignalBlocker b(DateTimePickerDo);
        DateTimePickerDo->setDate(DateTimePickerDataOd->date());
    }
    Label4->setText(QString::number(LiczDni()));
}

// A new observation ignores the text and opens with the defaults and no type chosen, which
// Button2Click refuses to save. A stored one replaces the defaults field by field, but only when
// its TYPE is 0 or 1; otherwise it opens like a new one, without a message.
void TFormZwolnienieForm::UstawObserwacje(bool nowa, const QString& opis)
{
    PokazStrone(TabSheetObserwacja);
    QDate dataPorodu = QDate::currentDate().addMonths(9);
    int metoda = kDomyslnaMetoda;
    int zakonczenie = kDomyslneZakonczenie;
    bool mnoga = false;
    int typ = -1;

    if (!nowa) {
        mir::WczytajRaportZTekstu(mir::gRaportForm, opis);
        const mir::RaportForm& f = mir::gRaportForm;
        const QString t = mir::OpisWartosciPola(f, QLatin1String(kTyp));
        if (t == QLatin1String("0") || t == QLatin1String("1")) {
            typ = t.toInt();
            // A value that cannot be read keeps its default and is said so; the rest of the observation
            // still opens, and the date and method of an end report are kept for its next save.
            const auto nieczytelne = [this](const char* klucz) {
                mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Nie można odczytać pola ")
                                                           + QLatin1String(klucz)
                                                           + QStringLiteral(" zapisanej obserwacji."));
            };
            // Accepts only a position that exists in the list: with three entries "2" is taken,
            // while "3" or "x" is reported and leaves the default in place.
            const auto indeks = [&](const char* klucz, int liczba, int& wynik) {
                bool ok = false;
                const int v = mir::OpisWartosciPola(f, QLatin1String(klucz)).trimmed().toInt(&ok);
                if (ok && v >= 0 && v < liczba)
                    wynik = v;
                else
                    nieczytelne(klucz);
            };
            bool ok = false;
            // The date is stored as a day number; floor drops any time of day, so 45000.75 is read
            // as day 45000.
            const double dzien = mir::OpisWartosciPola(f, QLatin1String(kDataPorodu)).trimmed().toDouble(&ok);
            const QDateTime data = ok ? mir::DzienNaDataCzas(std::floor(dzien)) : QDateTime();
            if (data.isValid())
                dataPorodu = data.date();
            else
                nieczytelne(kDataPorodu);
            indeks(kMetoda, AdvComboBoxMotodaCiazy->count(), metoda);
            indeks(kZakonczenie, AdvComboBoxSposobZakonczenia->count(), zakonczenie);
            // Anything but "T" means a single pregnancy and is not reported, because saving leaves
            // this field out when the box is unchecked.
            mnoga = mir::OpisWartosciPola(f, QLatin1String(kCiazaMnoga)) == QLatin1String("T");
        }
    }
    // The handler is called directly below instead: the signal would not come if the type stayed
    // at the same index, and the rows must be set either way.
    const QSignalBlocker b(AdvComboBoxTypObserwacji);
    DateTimePickerDataPorodu->setDate(dataPorodu);
    AdvComboBoxMotodaCiazy->setCurrentIndex(metoda);
    AdvComboBoxSposobZakonczenia->setCurrentIndex(zakonczenie);
    CheckBoxCiazaMnoga->setChecked(mnoga);
    AdvComboBoxTypObserwacji->setCurrentIndex(typ);
    AdvComboBoxTypObserwacjiChange();
}

// Until a type is chosen (index -1) only the type row shows. Hidden fields keep their values, and
// Button2Click saves them all the same.
void TFormZwolnienieForm::AdvComboBoxTypObserwacjiChange()
{
    const int typ = AdvComboBoxTypObserwacji->currentIndex();
    AdvComboBoxSposobZakonczenia->setVisible(typ == 1);
    LabelZakonczenie->setVisible(typ == 1);
    AdvComboBoxMotodaCiazy->setVisible(typ == 0);
    LabelMetoda->setVisible(typ == 0);
    DateTimePickerDataPorodu->setVisible(typ == 0);
    LabelDataPorodu->setVisible(typ == 0);
    CheckBoxCiazaMnoga->setVisible(typ >= 0);
}

void TFormZwolnienieForm::Button2Click()
{
    if (!Obserwacja()) {
        LiczbaDni = LiczDni();
        done(mrOk);
        return;
    }
    const int typ = AdvComboBoxTypObserwacji->currentIndex();
    // The dialog stays open, so a type can still be chosen.
    if (typ < 0) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Wybierz typ obserwacji"));
        return;
    }
    const bool mnoga = CheckBoxCiazaMnoga->isChecked();
    mir::RaportForm& f = mir::gRaportForm;
    // Drops the fields left from loading, so that only the ones added below are saved.
    mir::WyczyscRaport(f);
    mir::DodajPozycjeRaportu(f, QLatin1String(kTyp), QString::number(typ));
    const double dzien = mir::DataCzasNaDzien(mir::DataCzasScienny(DateTimePickerDataPorodu->date()));
    // The cast writes a plain whole number, which UstawObserwacje turns back into the date. Date,
    // ending and method are written for both types, whichever of them are in view.
    mir::DodajPozycjeRaportu(f, QLatin1String(kDataPorodu), QString::number(static_cast<qint64>(std::floor(dzien))));
    if (mnoga)
        mir::DodajPozycjeRaportu(f, QLatin1String(kCiazaMnoga), QStringLiteral("T"));
    mir::DodajPozycjeRaportu(f, QLatin1String(kZakonczenie), QString::number(AdvComboBoxSposobZakonczenia->currentIndex()));
    mir::DodajPozycjeRaportu(f, QLatin1String(kMetoda), QString::number(AdvComboBoxMotodaCiazy->currentIndex()));
    // A copy of its own, because the shared report is overwritten at the next load or save.
    wartosci_ = f;

    KodObserwacji = QStringLiteral("Histora ciąży");
    // The type is 0 or 1 here. A multiple pregnancy due on 5 March 2030 gives "Data porodu:
    // 05-03-2030, ciąża mnoga".
    if (typ == 0) {
        NazwaObserwacji = QStringLiteral("Zgłoszenie ciąży");
        OpisObserwacji = QStringLiteral("Data porodu: ") + DateTimePickerDataPorodu->date().toString(QStringLiteral("dd-MM-yyyy"));
    } else {
        NazwaObserwacji = QStringLiteral("Zakończenie ciąży");
        OpisObserwacji = QStringLiteral("Zakończenie: ") + AdvComboBoxSposobZakonczenia->currentText();
    }
    if (mnoga)
        OpisObserwacji += QStringLiteral(", ciąża mnoga");
    done(mrOk);
}

void TFormZwolnienieForm::Button1Click() { done(mrCancel); }

// Escape or the window's close button ends exec() with 0, which is neither constant, so everything
// but mrOk is turned into mrCancel.
int TFormZwolnienieForm::ShowModal() { return exec() == mrOk ? mrOk : mrCancel; }

// This and the two getters below read the controls as they stand, unlike LiczbaDni, so they must
// be called before the dialog is prepared for another leave.
QDate TFormZwolnienieForm::ZwolnienieOd() const { return DateTimePickerDataOd->date(); }

QDate TFormZwolnienieForm::ZwolnienieDo() const { return DateTimePickerDo->date(); }

QString TFormZwolnienieForm::ZwolnienieUwagi() const { return MemoUwagi->toPlainText(); }

#include "moc_Zwolnienielekarskie.cpp"
