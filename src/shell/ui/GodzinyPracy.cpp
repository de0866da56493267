/*
 * Builds and runs the dialog that edits one period, either weekly hours or a block between two
 * dates; the radio buttons decide which of the two group boxes is visible. Ustaw turns stored
 * texts into a WpisGodzinPracy, UstawWpis puts that into the fields, and Wpis reads the fields
 * back. Saving passes Wpis to SprawdzGodzinyPracy, and only a correct result reaches the public
 * result fields before the dialog is accepted. Okres joins those results with the time fields, so
 * it has meaning only after acceptance. The four date fields share one popup calendar, and
 * m_poleKalendarza remembers which field receives the picked day.
 */
#include "shell/ui/GodzinyPracy.h"

#include <QtGui/QFont>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/util/Daty.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/Rekurencja.h"

namespace {

// In the mask each 0 allows a digit but does not require one, so a half-typed time can stay in the
// field. The blank character "_" after the semicolon is the one TekstGodziny replaces, so the two
// must change together.
QLineEdit* PoleGodziny(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setInputMask(QStringLiteral("00:00;_"));
    UstawWpisywanieWMasce(e);
    e->setMaximumWidth(70);
    UstawKlaseVcl(e, QStringLiteral("TMaskEdit"));
    return e;
}

// Ten characters are exactly the length of "dd-MM-yyyy", as in "05-11-2013". There is no mask or
// validator, so other text of that length can be typed too.
QLineEdit* PoleDaty(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(10);
    e->setMaximumWidth(100);
    UstawKlaseVcl(e, QStringLiteral("TAdvEdit"));
    return e;
}

QToolButton* PrzyciskKalendarza(QWidget* rodzic, const char* nazwa)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(QStringLiteral("..."));
    return b;
}

// Adding the two widgets to the layout makes them children of the new row widget. Lookup by object
// name still finds them, because findChild searches all levels. The stretch keeps the button next
// to its field.
QWidget* Wiersz(QWidget* rodzic, QWidget* a, QWidget* b)
{
    auto* w = new QWidget(rodzic);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b);
    l->addStretch();
    return w;
}

}  // namespace

// The object names set here are more than labels: Button4Click finds the widget to focus by its
// name, so renaming one can break that jump.
TFormGodzinyPracy::TFormGodzinyPracy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGodzinyPracy"));
    setWindowTitle(QStringLiteral("Godziny pracy"));

    RadioButtonGodziny = new QRadioButton(QStringLiteral("Godziny pracy"), this);
    RadioButtonGodziny->setObjectName(QStringLiteral("RadioButtonGodziny"));
    // The two radio buttons exclude each other because they share this dialog as parent; moving
    // one into a group box would let both be checked.
    RadioButtonGodziny->setChecked(true);
    RadioButtonBlokada = new QRadioButton(QStringLiteral("Blokada np. urlop , wyjazd itp."), this);
    RadioButtonBlokada->setObjectName(QStringLiteral("RadioButtonBlokada"));

    GroupBoxGodziny = new QGroupBox(this);
    GroupBoxGodziny->setObjectName(QStringLiteral("GroupBoxGodziny"));
    MaskEditPnO = PoleGodziny(GroupBoxGodziny, "MaskEditPnO");
    MaskEditPnD = PoleGodziny(GroupBoxGodziny, "MaskEditPnD");
    ComboBoxDnie = new QComboBox(GroupBoxGodziny);
    ComboBoxDnie->setObjectName(QStringLiteral("ComboBoxDnie"));
    // The position in this list is the day number used in Dzien, from 0 for Poniedziałek to 6 for
    // Niedziela, so Środa is 2. Reordering the items would change the meaning of the numbers.
    ComboBoxDnie->addItems({QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"), QStringLiteral("Środa"),
                            QStringLiteral("Czwartek"), QStringLiteral("Piątek"), QStringLiteral("Sobota"),
                            QStringLiteral("Niedziela")});
    // A combo box selects its first item when it is filled, so without this line a new period
    // would start with Poniedziałek already chosen.
    ComboBoxDnie->setCurrentIndex(-1);
    AdvEditOkresOd = PoleDaty(GroupBoxGodziny, "AdvEditOkresOd");
    AdvEditOkresDo = PoleDaty(GroupBoxGodziny, "AdvEditOkresDo");
    SpeedButtonOkresOd = PrzyciskKalendarza(GroupBoxGodziny, "SpeedButtonOkresOd");
    SpeedButtonOkresDo = PrzyciskKalendarza(GroupBoxGodziny, "SpeedButtonOkresDo");
    auto* godzinyUklad = new QFormLayout(GroupBoxGodziny);
    auto* czasy = new QWidget(GroupBoxGodziny);
    auto* czasyUklad = new QHBoxLayout(czasy);
    czasyUklad->setContentsMargins(0, 0, 0, 0);
    czasyUklad->addWidget(new QLabel(QStringLiteral("Od"), czasy));
    czasyUklad->addWidget(MaskEditPnO);
    czasyUklad->addWidget(new QLabel(QStringLiteral("Do"), czasy));
    czasyUklad->addWidget(MaskEditPnD);
    czasyUklad->addWidget(new QLabel(QStringLiteral("w"), czasy));
    czasyUklad->addWidget(ComboBoxDnie);
    czasyUklad->addStretch();
    godzinyUklad->addRow(czasy);
    auto* podpowiedz = new QLabel(
        QStringLiteral("Opcjonalnie można dodać w jakim okresie obowiązują te godziny pracy.\n"
                       "Można np. dodać dodatkowe godziny w środy w okresie 1-30 XI 2013 r."),
        GroupBoxGodziny);
    godzinyUklad->addRow(podpowiedz);
    godzinyUklad->addRow(QStringLiteral("Godziny obowiązują od"), Wiersz(GroupBoxGodziny, AdvEditOkresOd, SpeedButtonOkresOd));
    godzinyUklad->addRow(QStringLiteral("do"), Wiersz(GroupBoxGodziny, AdvEditOkresDo, SpeedButtonOkresDo));

    GroupBoxBlokada = new QGroupBox(this);
    GroupBoxBlokada->setObjectName(QStringLiteral("GroupBoxBlokada"));
    AdvEditDataOd = PoleDaty(GroupBoxBlokada, "AdvEditDataOd");
    AdvEditDataDo = PoleDaty(GroupBoxBlokada, "AdvEditDataDo");
    SpeedButton1 = PrzyciskKalendarza(GroupBoxBlokada, "SpeedButton1");
    SpeedButton2 = PrzyciskKalendarza(GroupBoxBlokada, "SpeedButton2");
    auto* blokadaUklad = new QFormLayout(GroupBoxBlokada);
    blokadaUklad->addRow(QStringLiteral("Data od"), Wiersz(GroupBoxBlokada, AdvEditDataOd, SpeedButton1));
    blokadaUklad->addRow(QStringLiteral("Data do"), Wiersz(GroupBoxBlokada, AdvEditDataDo, SpeedButton2));

    // The drop-down calendar of the four date fields.
    CalComp1 = new QCalendarWidget(this);
    CalComp1->setObjectName(QStringLiteral("CalComp1"));
    // As a popup the calendar is a window of its own: it closes on a click outside it and is
    // positioned in screen coordinates.
    CalComp1->setWindowFlags(Qt::Popup);
    CalComp1->setFirstDayOfWeek(Qt::Monday);
    CalComp1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    CalComp1->setGridVisible(true);
    CalComp1->hide();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    Button4 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    QFont pogrubiona = Button4->font();
    pogrubiona.setBold(true);
    Button4->setFont(pogrubiona);
    Button3 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button4);
    przyciski->addWidget(Button3);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(RadioButtonGodziny);
    uklad->addWidget(GroupBoxGodziny);
    uklad->addWidget(RadioButtonBlokada);
    uklad->addWidget(GroupBoxBlokada);
    uklad->addStretch();
    uklad->addLayout(przyciski);

    // The clicked signal comes from the user only, not from setChecked, so code that changes the
    // buttons must call RadioButtonClick itself.
    connect(RadioButtonGodziny, &QRadioButton::clicked, this, &TFormGodzinyPracy::RadioButtonClick);
    connect(RadioButtonBlokada, &QRadioButton::clicked, this, &TFormGodzinyPracy::RadioButtonClick);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButtonOkresOd, SpeedButtonOkresDo})
        connect(b, &QToolButton::clicked, this, &TFormGodzinyPracy::SpeedButton1Click);
    // Writes the picked day into the field that opened the calendar, in the form that fits its ten
    // characters, and gives the focus back to it.
    connect(CalComp1, &QCalendarWidget::clicked, this, [this](QDate data) {
        CalComp1->hide();
        if (m_poleKalendarza) {
            m_poleKalendarza->setText(data.toString(QStringLiteral("dd-MM-yyyy")));
            m_poleKalendarza->setFocus();
        }
    });
    connect(Button4, &QPushButton::clicked, this, &TFormGodzinyPracy::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    RadioButtonClick();
}

// The leading :: selects the free function of the same name; without it the method would call
// itself without end.
QString TFormGodzinyPracy::DzienTygodnia(const QString& tekst, int tryb)
{
    return ::DzienTygodnia(tekst, tryb);
}

// Reads displayText because text() drops the blanks of a masked field and so loses the position of
// missing digits. "12:3_" becomes "12:3 ", while an untouched "__:__" becomes a lone colon between
// blanks and is returned as "".
QString TFormGodzinyPracy::TekstGodziny(const QLineEdit* pole)
{
    QString t = pole->text();
    if (!pole->inputMask().isEmpty()) {
        // A field with nothing typed reads as empty; a partly typed one keeps blanks where digits are missing.
        t = pole->displayText();
        t.replace(QLatin1Char('_'), QLatin1Char(' '));
        if (t.trimmed() == QLatin1String(":"))
            return QString();
    }
    return t;
}

// A start time of "-" marks a block: the dates then go to the block's fields, and do_ and opis are
// ignored. Otherwise the same two dates become the optional range in which the weekly hours apply.
void TFormGodzinyPracy::Ustaw(const QString& od, const QString& do_, const QString& opis, const QString& dataOd,
                              const QString& dataDo)
{
    mir::WpisGodzinPracy w;
    w.Blokada = od == QLatin1String("-");
    if (w.Blokada) {
        w.DataOd = dataOd;
        w.DataDo = dataDo;
    } else {
        w.Od = od;
        w.Do = do_;
        // toInt gives 0 for text that is no number, and 0 is Poniedziałek here, so "no day" has to
        // arrive as "-1".
        w.Dzien = DzienTygodnia(opis, 2).toInt();
        w.OkresOd = dataOd;
        w.OkresDo = dataDo;
    }
    UstawWpis(w);
}

// Fills the fields of both groups, also the hidden one, so nothing stays behind from an earlier
// use of the window.
void TFormGodzinyPracy::UstawWpis(const mir::WpisGodzinPracy& w)
{
    // Qt ignores unchecking the checked button of an exclusive pair; the call that passes true
    // moves the mark and clears the other button.
    RadioButtonGodziny->setChecked(!w.Blokada);
    RadioButtonBlokada->setChecked(w.Blokada);
    MaskEditPnO->setText(w.Od);
    MaskEditPnD->setText(w.Do);
    // Numbers outside the list, such as -1 or 7, leave no day chosen.
    ComboBoxDnie->setCurrentIndex(w.Dzien >= 0 && w.Dzien < ComboBoxDnie->count() ? w.Dzien : -1);
    AdvEditOkresOd->setText(w.OkresOd);
    AdvEditOkresDo->setText(w.OkresDo);
    AdvEditDataOd->setText(w.DataOd);
    AdvEditDataDo->setText(w.DataDo);
    RadioButtonClick();
}

void TFormGodzinyPracy::RadioButtonClick()
{
    GroupBoxGodziny->setVisible(RadioButtonGodziny->isChecked());
    GroupBoxBlokada->setVisible(RadioButtonBlokada->isChecked());
}

// Collects both groups whichever is visible, so hours typed before switching to a block are still
// included; Blokada tells the check which kind of period is meant. Dzien is -1 when no day is
// chosen.
mir::WpisGodzinPracy TFormGodzinyPracy::Wpis() const
{
    mir::WpisGodzinPracy w;
    w.Blokada = RadioButtonBlokada->isChecked();
    w.Od = TekstGodziny(MaskEditPnO);
    w.Do = TekstGodziny(MaskEditPnD);
    w.Dzien = ComboBoxDnie->currentIndex();
    w.OkresOd = AdvEditOkresOd->text();
    w.OkresDo = AdvEditOkresDo->text();
    w.DataOd = AdvEditDataOd->text();
    w.DataDo = AdvEditDataDo->text();
    return w;
}

// Dates, recurrence and the block flag come from the last successful save, but the times are read
// from the fields at the moment of the call.
mir::OkresPracy TFormGodzinyPracy::Okres() const
{
    mir::OkresPracy o;
    o.Blokada = Blokada;
    o.Powtarzanie = Powtarzanie;
    o.DataOd = DataOd;
    o.DataDo = DataDo;
    o.Od = TekstGodziny(MaskEditPnO);
    o.Do = TekstGodziny(MaskEditPnD);
    return o;
}

void TFormGodzinyPracy::Pokaz(const QString& tekst)
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst);
}

// When the check fails, the message is shown, the named field gets the focus, and the window stays
// open with the earlier results unchanged.
void TFormGodzinyPracy::Button4Click()
{
    const mir::WynikGodzinPracy w = mir::SprawdzGodzinyPracy(Wpis());
    if (!w.Poprawne()) {
        Pokaz(w.Komunikat);
        if (auto* pole = findChild<QWidget*>(w.Fokus))
            pole->setFocus();
        return;
    }
    // Okres reads the times from these fields, so clearing them makes a block return "" for both
    // hours.
    if (w.Okres.Blokada) {
        MaskEditPnO->clear();
        MaskEditPnD->clear();
    }
    Blokada = w.Okres.Blokada;
    Powtarzanie = w.Okres.Powtarzanie;
    DataOd = w.Okres.DataOd;
    DataDo = w.Okres.DataDo;
    accept();
}

// Serves all four calendar buttons and tells them apart by sender(). SpeedButton1, or a direct
// call without a sender, falls to AdvEditDataOd.
void TFormGodzinyPracy::SpeedButton1Click()
{
    QObject* przycisk = sender();
    QLineEdit* pole = AdvEditDataOd;
    if (przycisk == SpeedButton2)
        pole = AdvEditDataDo;
    else if (przycisk == SpeedButtonOkresOd)
        pole = AdvEditOkresOd;
    else if (przycisk == SpeedButtonOkresDo)
        pole = AdvEditOkresDo;
    m_poleKalendarza = pole;
    QDate data;
    // An empty or unreadable date opens the calendar on today.
    if (!ParsujDate(pole->text(), data))
        data = QDate::currentDate();
    CalComp1->setSelectedDate(data);
    // The point (0, height) is the field's lower left corner, so the calendar drops down directly
    // below it.
    CalComp1->move(pole->mapToGlobal(QPoint(0, pole->height())));
    CalComp1->show();
}

#include "moc_GodzinyPracy.cpp"
