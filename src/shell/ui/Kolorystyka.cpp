/*
 * Edits one colour entry: description, colour name, colour and a text list of dates. Ustaw fills
 * the fields from stored texts and Wpis collects them again, with the colour going from decimal
 * text to m_kolor and back. UstawKolor keeps m_kolor and the panel's background in step, whether
 * the colour comes from Ustaw or from the colour dialog. The buttons only accept or reject, so the
 * caller reads Wpis after acceptance.
 */
#include "shell/ui/Kolorystyka.h"

#include <QtCore/QEvent>
#include <QtGui/QFont>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"

TFormKolorystyka::TFormKolorystyka(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormKolorystyka"));
    setWindowTitle(QStringLiteral("Kolorystyka"));

    AdvEditOpis = new QLineEdit(this);
    AdvEditOpis->setObjectName(QStringLiteral("AdvEditOpis"));
    AdvEditNazwa = new QLineEdit(this);
    AdvEditNazwa->setObjectName(QStringLiteral("AdvEditNazwa"));
    PanelKolor = new QLabel(QStringLiteral("(kliknij, aby zmienić)"), this);
    PanelKolor->setObjectName(QStringLiteral("PanelKolor"));
    PanelKolor->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its palette's Window colour, and the chosen colour
    // would stay invisible.
    PanelKolor->setAutoFillBackground(true);
    PanelKolor->setFrameShape(QFrame::Panel);
    PanelKolor->setMinimumHeight(40);
    // A QLabel has no clicked signal, so clicks on the panel are caught in eventFilter.
    PanelKolor->installEventFilter(this);
    MemoDaty = new QPlainTextEdit(this);
    MemoDaty->setObjectName(QStringLiteral("MemoDaty"));
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    Button4 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    QFont pogrubiona = Button4->font();
    pogrubiona.setBold(true);
    Button4->setFont(pogrubiona);
    Button3 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* uwaga = new QLabel(QStringLiteral("UWAGA!"), this);
    uwaga->setFont(pogrubiona);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Opis schematu"), AdvEditOpis);
    form->addRow(QStringLiteral("Nazwa koloru"), AdvEditNazwa);
    form->addRow(PanelKolor);
    auto* daty = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(new QLabel(QStringLiteral("Daty"), this));
    lewa->addWidget(MemoDaty);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(MonthCalendar1);
    prawa->addWidget(uwaga);
    prawa->addWidget(new QLabel(QStringLiteral("podwójne kliknięcie wstawia do listy"), this));
    daty->addLayout(lewa);
    daty->addLayout(prawa);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button4);
    przyciski->addWidget(Button3);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(form);
    uklad->addLayout(daty);
    uklad->addLayout(przyciski);

    // A double click (or Enter) on a day of the calendar.
    connect(MonthCalendar1, &QCalendarWidget::activated, this, &TFormKolorystyka::MonthCalendar1DblClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    // m_kolor starts white already, but the panel's palette has to be set as well.
    UstawKolor(Qt::white);
}

// The red part sits in the lowest byte, so "255" gives pure red. Empty or non-numeric text gives
// white, as does a number whose conversion yields no valid colour.
void TFormKolorystyka::Ustaw(const QString& opis, const QString& nazwa, const QString& kolor, const QString& daty)
{
    AdvEditOpis->setText(opis);
    AdvEditNazwa->setText(nazwa);
    UstawTekstMemo(MemoDaty, daty);
    bool ok = false;
    // Reading 64 bits lets numbers beyond the signed 32-bit range parse instead of failing.
    const qint64 liczba = kolor.trimmed().toLongLong(&ok);
    QColor c = ok ? KolorQt(TColorZLiczby(liczba)) : QColor(Qt::white);
    UstawKolor(c.isValid() ? c : QColor(Qt::white));
}

mir::WierszKoloru TFormKolorystyka::Wpis() const
{
    mir::WierszKoloru w;
    w.Opis = AdvEditOpis->text();
    w.NazwaKoloru = AdvEditNazwa->text();
    w.KolorRGB = KolorRGB();
    w.Daty = TekstMemo(MemoDaty);
    return w;
}

// Goes the opposite way to Ustaw: from the Qt colour to the TColor number, then to decimal text.
QString TFormKolorystyka::KolorRGB() const
{
    return QString::number(TColorNaLiczbe(TColorZQColor(m_kolor)));
}

// Sets the value and the panel together; changing m_kolor alone would save a colour other than the
// one shown.
void TFormKolorystyka::UstawKolor(const QColor& kolor)
{
    m_kolor = kolor;
    QPalette p = PanelKolor->palette();
    p.setColor(QPalette::Window, kolor);
    PanelKolor->setPalette(p);
}

// Cancelling the colour dialog returns an invalid colour, and the current one is then kept.
void TFormKolorystyka::PanelKolorClick()
{
    const QColor c = QColorDialog::getColor(m_kolor, this);
    if (c.isValid())
        UstawKolor(c);
}

// Adds a line such as "05-11-2013 00:00-00:00" at the end of the list, with the hours left for the
// user to overwrite. Choosing the same day twice adds two lines.
void TFormKolorystyka::MonthCalendar1DblClick()
{
    MemoDaty->appendPlainText(MonthCalendar1->selectedDate().toString(QStringLiteral("dd-MM-yyyy"))
                              + QStringLiteral(" 00:00-00:00"));
}

// Reacts when a mouse button is released over the panel and consumes that event; everything else
// goes on to QDialog.
bool TFormKolorystyka::eventFilter(QObject* obiekt, QEvent* e)
{
    if (obiekt == PanelKolor && e->type() == QEvent::MouseButtonRelease) {
        PanelKolorClick();
        return true;
    }
    return QDialog::eventFilter(obiekt, e);
}

#include "moc_Kolorystyka.cpp"
