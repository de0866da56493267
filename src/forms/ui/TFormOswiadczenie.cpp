// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormOswiadczenie.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"
#include "shell/Ustawienia.h"

using namespace medycyna;

// Runs the consent dialog for a procedure, with a doctor's name and a consent text kept for each
// station. The constructor only builds the fields; FormActivate fills them for the current
// IdStanowiska, and ButtonZapiszClick stores the edits, collects the values and closes the dialog.
// The two share m_polaStanowiska, which holds either two records, doctor first and text second, or
// nothing. An empty list means the texts are not written back, so the station must be set before
// FormActivate runs.
TFormOswiadczenie::TFormOswiadczenie(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormOswiadczenie"));
    setWindowTitle(QStringLiteral("Zgodna na wykonanie zabiegu"));
    auto* glowny = new QVBoxLayout(this);

    AdvEditSzablon = Edycja("AdvEditSzablon");
    glowny->addWidget(ZPodpisem(QStringLiteral("Nazwa dokumentu"), AdvEditSzablon));

    auto* grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), this), "GroupBoxPacjent");
    auto* g = new QGridLayout(grupa);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPacjentDataUr = Edycja("AdvEditPacjentPacjentDataUr");
    AdvEditPacjentPacjentAdres = Edycja("AdvEditPacjentPacjentAdres");
    g->addWidget(ZPodpisem(QStringLiteral("Imię i nazwisko"), AdvEditPacjentPacjentNazwa), 0, 0);
    g->addWidget(ZPodpisem(QStringLiteral("Data urodzenia"), AdvEditPacjentPacjentDataUr), 0, 1);
    g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), AdvEditPacjentPacjentAdres), 1, 0, 1, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    glowny->addWidget(grupa);

    auto* z = new QGridLayout;
    AdvEditPacjentLekarz = Edycja("AdvEditPacjentLekarz");
    AdvEditNazwaZabiegu = Edycja("AdvEditNazwaZabiegu");
    AdvDateTimePicker1 = Nazwany(new QDateTimeEdit(QDateTime::currentDateTime()), "AdvDateTimePicker1");
    AdvDateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy hh:mm"));
    AdvDateTimePicker1->setCalendarPopup(true);
    AdvEditNazwaZnieczulenia = Edycja("AdvEditNazwaZnieczulenia");
    // Set once here and not in FormActivate, so activating the dialog again keeps what the user
    // entered.
    AdvEditNazwaZnieczulenia->setText(QStringLiteral("miejscowym dożylnym ogólnym"));
    z->addWidget(ZPodpisem(QStringLiteral("Imię i nazwisko lekarza"), AdvEditPacjentLekarz), 0, 0);
    z->addWidget(ZPodpisem(QStringLiteral("Nazwa zabiegu"), AdvEditNazwaZabiegu), 0, 1);
    z->addWidget(ZPodpisem(QStringLiteral("Data wykonania zabiegu"), AdvDateTimePicker1), 1, 0);
    z->addWidget(ZPodpisem(QStringLiteral("Rodzaj znieczulenia"), AdvEditNazwaZnieczulenia), 1, 1);
    z->setColumnStretch(0, 1);
    z->setColumnStretch(1, 1);
    glowny->addLayout(z);

    MemoTrescSzablonu = Memo("MemoTrescSzablonu", 220);
    // Memo() fixed the height at 220. Both limits are replaced here, so the memo can take the
    // spare height its stretch of 1 gives it below.
    MemoTrescSzablonu->setMinimumHeight(160);
    MemoTrescSzablonu->setMaximumHeight(QWIDGETSIZE_MAX);
    // Undoes the setting made by Memo(), so that Tab types a tab character into the template and
    // does not leave the field.
    MemoTrescSzablonu->setTabChangesFocus(false);
    auto* naglowekSzablonu = new QHBoxLayout;
    naglowekSzablonu->addWidget(Etykieta(QStringLiteral("Szablon zgody")));
    naglowekSzablonu->addStretch(1);
    Button2 = Nazwany(new QPushButton(QStringLiteral("Przywróć treść domyślną")), "Button2");
    // Keeps Enter in one of the line edits from pressing this button and replacing the edited
    // template.
    Button2->setAutoDefault(false);
    naglowekSzablonu->addWidget(Button2);
    glowny->addLayout(naglowekSzablonu);
    glowny->addWidget(MemoTrescSzablonu, 1);
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(700, 620);

    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TFormOswiadczenie::~TFormOswiadczenie() = default;

void TFormOswiadczenie::FormActivate()
{
    // From the station's row as it is now: an administrator's correction made since start-up is what the
    // dialog shows and measures the user's edits against.
    m_polaStanowiska.clear();
    // An id of -1 stands for no station, so no read is tried. If the read throws, the assignment
    // never happens and the list stays empty from the clear above, which leads to the branches
    // without a row.
    if (MirDM && IdStanowiska != -1) {
        try {
            m_polaStanowiska = CzytajSzablonZgody(*MirDM, IdStanowiska);
        } catch (const std::exception&) {
            // shown empty and not stored
        }
    }
    if (m_polaStanowiska.size() == 2) {
        AdvEditPacjentLekarz->setText(m_polaStanowiska[0].odczytana.toString());
        MemoTrescSzablonu->setPlainText(m_polaStanowiska[1].odczytana.toString());
        // Read back from the widgets and not copied from the database value, because a widget may
        // change the text: "a\r\nb" set in the memo comes back as "a\nb". Compared with this form,
        // an untouched text does not look edited. It must therefore follow the two set calls.
        m_polaStanowiska[0].pokazana = AdvEditPacjentLekarz->text();
        m_polaStanowiska[1].pokazana = MemoTrescSzablonu->toPlainText();
    } else if (const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska)) {
        // No row to read (gone, or the database unreadable): shown for the printout, never stored.
        MemoTrescSzablonu->setPlainText(st->SzablonZgody);
        AdvEditPacjentLekarz->setText(st->NAZWA_LEKARZA);
    } else {
        MemoTrescSzablonu->clear();
        AdvEditPacjentLekarz->clear();
    }
    // The document name comes from the settings and not from the station, so it is filled
    // whichever branch ran.
    AdvEditSzablon->setText(Ust.NazwaDokumentuZgody);
}

void TFormOswiadczenie::ButtonZapiszClick()
{
    // Texts shown without a database row leave the list empty, so they skip the storing and go
    // straight on to the document.
    if (m_polaStanowiska.size() == 2 && MirDM) {
        // Completes each record: odczytana as read, pokazana as first shown, teraz as it stands
        // now.
        m_polaStanowiska[0].teraz = AdvEditPacjentLekarz->text();
        m_polaStanowiska[1].teraz = MemoTrescSzablonu->toPlainText();
        try {
            // The station in memory takes the texts only once they are stored.
            if (ZapiszSzablonZgody(*MirDM, IdStanowiska, m_polaStanowiska)) {
                // Taken from the records after the call and not from the widgets, so both lists
                // below receive the same two texts.
                const QString lekarz = m_polaStanowiska[0].odczytana.toString();
                const QString szablon = m_polaStanowiska[1].odczytana.toString();
                // FormActivate falls back on ListaWszystkichStanowisk when it cannot read the row,
                // so this list has to follow the database; ListaStanowisk is updated with it so
                // that the two agree.
                ListaWszystkichStanowisk.UstawSzablonZgody(IdStanowiska, lekarz, szablon);
                ListaStanowisk.UstawSzablonZgody(IdStanowiska, lekarz, szablon);
            }
        } catch (const mir::KonfliktZapisu& e) {
            // The dialog stays open with what was typed; printing again stores it over the value now shown.
            mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QString::fromUtf8(e.what()));
            return;
        } catch (const std::exception& e) {
            // Unlike a conflict, this failure is only reported. Control goes on below, so the
            // document is still completed with the texts in the dialog.
            mir::KomunikatyLubOkienne(Komunikaty).Pokaz(
                QStringLiteral("Nie można zapisać szablonu zgody dla stanowiska.\n\n") + QString::fromUtf8(e.what()));
        }
    }
    // Kept in the settings object, from which the next FormActivate fills the field again.
    Ust.NazwaDokumentuZgody = AdvEditSzablon->text();
    KopiujWartosci();
    const QDateTime planowany = AdvDateTimePicker1->dateTime();
    // Added after KopiujWartosci, so that the copying cannot overwrite them. The one picker gives
    // two entries: 5 March 2024, 14:30 becomes "05-03-2024" and "14:30".
    Wartosci.Teksty.insert(QStringLiteral("AdvDateTimePicker1"), planowany.toString(QStringLiteral("dd-MM-yyyy")));
    Wartosci.Teksty.insert(QStringLiteral("AdvDateTimePicker1Godzina"), planowany.toString(QStringLiteral("hh:mm")));
    done(mrOk);
}

// Changes only the memo. The default text reaches the station's row, like any other edit, only
// through ButtonZapiszClick.
void TFormOswiadczenie::Button2Click() { MemoTrescSzablonu->setPlainText(DomyslnySzablonZgody()); }

// Registers the station id as a readable and writable mark and FormActivate as a named operation.
// The lambdas hold this, so they must not be called after the dialog is gone. The id has to be
// written before the operation runs, because FormActivate loads the texts of whatever station is
// set then.
void TFormOswiadczenie::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    wpis.DodajZnacznik(
        QStringLiteral("Stanowisko"), [this](const QVariant& v) { IdStanowiska = v.toInt(); },
        [this] { return QVariant(IdStanowiska); });
    wpis.DodajOperacje(QStringLiteral("FormActivate"), [this](const QVariantList&) {
        FormActivate();
        return QVariant();
    });
}

#include "moc_TFormOswiadczenie.cpp"
