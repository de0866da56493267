/*
 * Edits one dictionary entry in a modal dialog that serves several kinds of entry. Przygotuj must
 * be called before ShowModal: it copies the entry into the boxes and into Pozycja, and shows only
 * the rows that suit the given kind. Saving writes the boxes back into Pozycja and closes with
 * mrOk, while cancelling leaves Pozycja as it was prepared. Nothing is stored in a database here;
 * the result is handed over through Pozycja and the dialog's return code.
 */
#include "visits/ui/TFormSlownikEdycja.h"

#include "visits/SlownikWybor.h"

#include <QtGui/QDoubleValidator>
#include <QtGui/QIntValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <climits>

namespace {

const QString kBadaniaLab = QStringLiteral("BADANIA_LABORATORYJNE");

// The box is created without a parent; adding it to a layout of the dialog gives it one, and with
// it an owner.
QLineEdit* Pole(const char* nazwa, bool doPrawej)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nazwa));
    if (doPrawej)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Anything that is not a whole int counts as 0: " 45 " gives 45, while an empty box and
// "3000000000", which overflows, both give 0.
int Calkowita(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Stored multi-line text ends its lines with CR LF; the boxes hold LF.
QString DoPola(QString s)
{
    // The pair must be replaced before the lone CR. The other way round, "a\r\nb" would become
    // "a\n\nb", with an extra blank line.
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Expects text with bare LF, as toPlainText returns it; a CR LF already present would come out as
// CR CR LF.
QString ZPola(QString s) { return s.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }


}  // namespace

// Creates the boxes for every kind of entry at once; Przygotuj later hides the rows that do not
// apply.
TFormSlownikEdycja::TFormSlownikEdycja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSlownikEdycja"));
    setWindowTitle(QStringLiteral("Nowa pozycja"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* glowny = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    glowny->addLayout(f);

    MemoNazwa = new QPlainTextEdit;
    MemoNazwa->setObjectName(QStringLiteral("MemoNazwa"));
    // Tab moves on to the next box instead of putting a tab character into the name.
    MemoNazwa->setTabChangesFocus(true);
    MemoNazwa->setMinimumWidth(420);
    MemoNazwa->setFixedHeight(60);
    f->addRow(QStringLiteral("Nazwa"), MemoNazwa);

    AdvComboBoxGrupa = new QComboBox;
    AdvComboBoxGrupa->setObjectName(QStringLiteral("AdvComboBoxGrupa"));
    AdvComboBoxGrupa->setEditable(true);
    // A newly typed group is not added to the drop-down list, but currentText still returns it
    // when saving.
    AdvComboBoxGrupa->setInsertPolicy(QComboBox::NoInsert);
    f->addRow(QStringLiteral("Grupa"), AdvComboBoxGrupa);

    AdvEditCena = Pole("AdvEditCena", true);
    AdvEditCena->setValidator(new QIntValidator(INT_MIN, INT_MAX, AdvEditCena));
    f->addRow(QStringLiteral("Cena"), AdvEditCena);

    AdvEditCzasTrwania = Pole("AdvEditCzasTrwania", true);
    AdvEditCzasTrwania->setValidator(new QIntValidator(0, INT_MAX, AdvEditCzasTrwania));
    // The duration box shares its row with the unit label inside this panel, so the form layout
    // knows the panel and not the box. Pokaz allows for that.
    auto* czas = new QWidget;
    czas->setObjectName(QStringLiteral("PanelCzasTrwania"));
    auto* czasUklad = new QHBoxLayout(czas);
    czasUklad->setContentsMargins(0, 0, 0, 0);
    czasUklad->addWidget(AdvEditCzasTrwania, 1);
    czasUklad->addWidget(new QLabel(QStringLiteral("[minuty]")));
    f->addRow(QStringLiteral("Czas trwania"), czas);

    AdvEditKodProcedury = Pole("AdvEditKodProcedury", false);
    f->addRow(QStringLiteral("Kod procedury"), AdvEditKodProcedury);
    AdvEditStawkaVat = Pole("AdvEditStawkaVat", true);
    f->addRow(QStringLiteral("Stawka VAT"), AdvEditStawkaVat);
    AdvEditLiczbaPunktow = Pole("AdvEditLiczbaPunktow", true);
    // The Polish locale makes the decimal separator a comma, as in 12,50. Standard notation rules
    // out exponents, and at most two decimals can be typed.
    auto* punkty = new QDoubleValidator(-1e12, 1e12, 2, AdvEditLiczbaPunktow);
    punkty->setNotation(QDoubleValidator::StandardNotation);
    punkty->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    AdvEditLiczbaPunktow->setValidator(punkty);
    f->addRow(QStringLiteral("Liczba punktów"), AdvEditLiczbaPunktow);

    AdvEditOpakowanie = Pole("AdvEditOpakowanie", false);
    f->addRow(QStringLiteral("Opakowanie"), AdvEditOpakowanie);
    AdvEditDawkowanie = Pole("AdvEditDawkowanie", false);
    f->addRow(QStringLiteral("Dawkowanie"), AdvEditDawkowanie);
    AdvComboBoxOdplatnosc = new QComboBox;
    AdvComboBoxOdplatnosc->setObjectName(QStringLiteral("AdvComboBoxOdplatnosc"));
    AdvComboBoxOdplatnosc->setEditable(true);
    AdvComboBoxOdplatnosc->setInsertPolicy(QComboBox::NoInsert);
    AdvComboBoxOdplatnosc->addItems({QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("30%"),
                                     QStringLiteral("50%"), QStringLiteral("100%")});
    AdvComboBoxOdplatnosc->setCurrentText(QStringLiteral("100%"));
    f->addRow(QStringLiteral("Odpłatność"), AdvComboBoxOdplatnosc);
    MemoLekUwagi = new QPlainTextEdit;
    MemoLekUwagi->setObjectName(QStringLiteral("MemoLekUwagi"));
    MemoLekUwagi->setTabChangesFocus(true);
    MemoLekUwagi->setFixedHeight(60);
    f->addRow(QStringLiteral("Uwagi"), MemoLekUwagi);
    AdvEditKod = Pole("AdvEditKod", false);
    f->addRow(QStringLiteral("Kod ICD-10"), AdvEditKod);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    Button2 = new QPushButton(QStringLiteral("Zapisz"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Zamknij"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);
    // A fixed dialog border: the window takes the size its shown boxes need.
    glowny->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button2, &QPushButton::clicked, this, &TFormSlownikEdycja::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSlownikEdycja::Button1Click);
}

// Shows or hides a whole form row, label included. For the duration box the row is found through
// its parent panel, since the box itself is not a direct field of the layout.
void TFormSlownikEdycja::Pokaz(QWidget* kontrolka, bool widoczna)
{
    auto* f = findChild<QFormLayout*>();
    QWidget* wiersz = kontrolka == AdvEditCzasTrwania ? kontrolka->parentWidget() : kontrolka;
    if (f)
        f->setRowVisible(wiersz, widoczna);
}

// Loads an entry for editing; an id of -1 means a new one. Hidden boxes are filled as well,
// because Button2Click reads every box back: an entry of kind 4 with a price of 50 keeps that 50
// although its price row is not shown.
void TFormSlownikEdycja::Przygotuj(const SL_Item& wpis, const QStringList& grupy, int rodzaj, const QString& klucz)
{
    setWindowTitle(wpis.id == -1 ? QStringLiteral("Nowa pozycja") : QStringLiteral("Edycja pozycji"));
    Rodzaj = rodzaj;
    Klucz = klucz;
    MemoNazwa->setPlainText(DoPola(wpis.nazwa));
    AdvEditCena->setText(QString::number(wpis.cena));
    AdvComboBoxGrupa->clear();
    AdvComboBoxGrupa->addItems(grupy);
    // Must follow addItems: adding items to an empty combo box selects the first one, which would
    // overwrite the entry's own group.
    AdvComboBoxGrupa->setEditText(wpis.grupa);
    AdvEditCzasTrwania->setText(QString::number(wpis.czas));
    AdvEditKod->setText(wpis.kod);
    AdvEditDawkowanie->setText(wpis.dawkowanie);
    AdvEditOpakowanie->setText(wpis.opakowanie);
    AdvComboBoxOdplatnosc->setEditText(wpis.Odplatnosc);
    AdvEditKodProcedury->setText(wpis.kod_procedury);
    AdvEditStawkaVat->setText(wpis.stawkaVat);
    AdvEditLiczbaPunktow->setText(mir::TekstPunktow(wpis.LiczbaPunktow));
    MemoLekUwagi->setPlainText(DoPola(wpis.uwagi));

    // Kind 1 shows these five rows, kind 4 the four rows below and kind 5 the code. Any other kind
    // is left with the name and group only. The casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(AdvEditCena), static_cast<QWidget*>(AdvEditCzasTrwania),
                       static_cast<QWidget*>(AdvEditKodProcedury), static_cast<QWidget*>(AdvEditStawkaVat),
                       static_cast<QWidget*>(AdvEditLiczbaPunktow)})
        Pokaz(w, rodzaj == 1);
    for (QWidget* w : {static_cast<QWidget*>(AdvEditOpakowanie), static_cast<QWidget*>(AdvEditDawkowanie),
                       static_cast<QWidget*>(AdvComboBoxOdplatnosc), static_cast<QWidget*>(MemoLekUwagi)})
        Pokaz(w, rodzaj == 4);
    Pokaz(AdvEditKod, rodzaj == 5);
    // The full copy preserves what has no box, such as the id, through saving.
    Pozycja = wpis;
}

int TFormSlownikEdycja::ShowModal() { return exec(); }

// Runs FormActivate at each showing, so the focus and the height of the name box follow the latest
// Przygotuj.
void TFormSlownikEdycja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Escape and the window's close button end in QDialog::Rejected; turning that into mrCancel gives
// callers one code for every way of cancelling.
void TFormSlownikEdycja::done(int r) { QDialog::done(r == QDialog::Rejected ? mrCancel : r); }

void TFormSlownikEdycja::FormActivate()
{
    if (MemoNazwa->isEnabled() && MemoNazwa->isVisible())
        MemoNazwa->setFocus();
    // The base height is measured once, a negative value meaning not yet. With a base of 60 and a
    // text line of 16, the enlarged box is 60 + 8 * 16 = 188; measuring again on the next showing
    // would start from 188 and make it grow each time.
    if (m_wysokoscNazwy < 0)
        m_wysokoscNazwy = MemoNazwa->height();
    // Laboratory tests are entered one per line: the name box takes the room of the hidden boxes.
    if (Rodzaj == 6 && Klucz == kBadaniaLab)
        MemoNazwa->setFixedHeight(m_wysokoscNazwy + 8 * MemoNazwa->fontMetrics().height());
    else
        MemoNazwa->setFixedHeight(m_wysokoscNazwy);
}

// Copies every box into Pozycja before closing, so the caller finds the complete entry there once
// ShowModal returns mrOk. Line ends go back to the stored CR LF form, and an empty price or
// duration becomes 0.
void TFormSlownikEdycja::Button2Click()
{
    Pozycja.nazwa = ZPola(MemoNazwa->toPlainText());
    Pozycja.cena = Calkowita(AdvEditCena->text());
    Pozycja.grupa = AdvComboBoxGrupa->currentText();
    Pozycja.czas = Calkowita(AdvEditCzasTrwania->text());
    Pozycja.kod = AdvEditKod->text();
    Pozycja.kod_procedury = AdvEditKodProcedury->text();
    Pozycja.stawkaVat = AdvEditStawkaVat->text();
    Pozycja.LiczbaPunktow = mir::PunktyZTekstu(AdvEditLiczbaPunktow->text());
    Pozycja.dawkowanie = AdvEditDawkowanie->text();
    Pozycja.opakowanie = AdvEditOpakowanie->text();
    Pozycja.Odplatnosc = AdvComboBoxOdplatnosc->currentText();
    Pozycja.uwagi = ZPola(MemoLekUwagi->toPlainText());
    done(mrOk);
}

void TFormSlownikEdycja::Button1Click() { done(mrCancel); }

#include "moc_TFormSlownikEdycja.cpp"
