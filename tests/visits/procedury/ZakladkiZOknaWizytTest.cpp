// The procedures and diagnoses tabs of a visit opened from the office window's visit list: rows of this
// visit bold, a row to be withdrawn red, rows of another visit dated. With MIR_ZRZUT_ZABIEGOW set to a file
// name stem, pictures of both tabs are saved for the reviewer.
#include "patients/okno/OknoWizytBaza.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

using namespace okno_wizyt_test;

namespace {

// Fills the procedury table with five rows over two visits of one patient, opens the edited
// visit's form and reads both lists from inside the modal dialog. The expectations run after the
// dialog has closed, on values copied out of its widgets.
TEST_F(OknoWizytWizyta, ZakladkiProcedurIRozpoznan)
{
    const int ta = W(QStringLiteral("select IDWIZYTY from wizyty where IDKARTYWIZYTY = ?"), {Id("Nowak")}).toInt();
    const int wczesniejsza = Wizyta("Nowak", "2026-02-20 00:00:00");
    const char* wstaw = "insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, dotyczy, cena_proc, cena_proc_gr,"
                        " typ_proc, kod_procedury, LiczbaPunktow, stawkaVat, ZMRefID, ZMStatus)"
                        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    E(QString::fromLatin1(wstaw), {Id("Nowak"), ta, QStringLiteral("Ultrasonografia jamy brzusznej"),
                                   QStringLiteral("wątroba i drogi żółciowe"), 150, 0, 0, QStringLiteral("88.76"), 2.0,
                                   QStringLiteral("zw"), QString(), 0});
    // ZMStatus 3 marks this row as the one expected in red. The other four rows carry status 0, so
    // a change here also breaks the count in the tab title.
    E(QString::fromLatin1(wstaw), {Id("Nowak"), ta, QStringLiteral("Elektrokardiografia spoczynkowa"), QString(), 40, 50,
                                   0, QStringLiteral("89.52"), 1.0, QStringLiteral("8%"), QStringLiteral("R-7"), 3});
    E(QString::fromLatin1(wstaw), {Id("Nowak"), wczesniejsza, QStringLiteral("Pomiar ciśnienia tętniczego"),
                                   QStringLiteral("prawa ręka"), 20, 0, 0, QStringLiteral("89.61"), 0.5,
                                   QStringLiteral("zw"), QString(), 0});
    // Diagnoses share the table with procedures and differ by typ_proc: the rows with 1001 and
    // 1000 must turn up in the diagnoses list, those with 0 in the procedures list.
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                     " LiczbaPunktow, dotyczy, ZMStatus) values (?, ?, ?, ?, ?, ?, ?, 0)"),
      {Id("Nowak"), ta, QStringLiteral("Ostre zakażenie górnych dróg oddechowych, nieokreślone"), 1001,
       QStringLiteral("J06.9"), 46091.5, QStringLiteral("obie strony")});
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                     " LiczbaPunktow, dotyczy, ZMStatus) values (?, ?, ?, ?, ?, ?, ?, 0)"),
      {Id("Nowak"), wczesniejsza, QStringLiteral("Samoistne (pierwotne) nadciśnienie"), 1000, QStringLiteral("I10"),
       46073.4, QString()});
    Otworz();
    // The dataset has to stand on this visit before the edit button is clicked, because bold, red
    // and blank dates are all judged relative to it.
    ASSERT_TRUE(dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), ta));

    // Declared outside the callback, which fills them by reference while the dialog is open.
    QStringList procedury, daty, rozpoznania;
    bool pogrubiona = false, czerwona = false;
    QString tytulProcedur, tytulRozpoznan;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* t = static_cast<TFormDaneWizyty*>(w);
        w->resize(1280, 860);
        // The expected lists contain rows of both visits, so both boxes are ticked before anything
        // is read.
        t->CheckBoxProcZWszystkich->setChecked(true);
        t->CheckBoxRozZWszystkich->setChecked(true);
        t->AdvOfficePagerDolny->setCurrentWidget(t->AdvOfficePageProcedury);
        for (int i = 0; i < t->ListViewZabiegi->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = t->ListViewZabiegi->topLevelItem(i);
            procedury << it->text(1);
            daty << it->text(0);
        }
        // Row 1 is the electrocardiography entry in the expected order. If the row is missing,
        // topLevelItem gives null, both flags stay false and the test fails without a crash.
        if (QTreeWidgetItem* it = t->ListViewZabiegi->topLevelItem(1)) {
            pogrubiona = it->font(1).bold();
            czerwona = it->foreground(1).color() == QColor(Qt::red);
        }
        // The tab is looked up through its page, so the check does not depend on the order of the
        // tabs.
        tytulProcedur = t->AdvOfficePagerDolny->tabText(t->AdvOfficePagerDolny->indexOf(t->AdvOfficePageProcedury));
        tytulRozpoznan = t->AdvOfficePagerDolny->tabText(t->AdvOfficePagerDolny->indexOf(t->AdvOfficePageRozpoznania));
        for (int i = 0; i < t->ListViewRozpoznania->topLevelItemCount(); ++i)
            rozpoznania << t->ListViewRozpoznania->topLevelItem(i)->text(0) + QLatin1Char('|')
                               + t->ListViewRozpoznania->topLevelItem(i)->text(1);
        // An unset or empty variable skips the pictures. A stem of /tmp/a gives
        // /tmp/a_procedury.png and /tmp/a_rozpoznania.png.
        if (const QByteArray plik = qgetenv("MIR_ZRZUT_ZABIEGOW"); !plik.isEmpty()) {
            w->show();
            // Lets pending layout and paint events run before the picture is taken.
            QApplication::processEvents();
            w->grab().save(QString::fromLocal8Bit(plik) + QStringLiteral("_procedury.png"));
            t->AdvOfficePagerDolny->setCurrentWidget(t->AdvOfficePageRozpoznania);
            QApplication::processEvents();
            w->grab().save(QString::fromLocal8Bit(plik) + QStringLiteral("_rozpoznania.png"));
        }
        // Ends the modal dialog so that the click below can return; everything that needs the
        // widgets must come before it.
        t->reject();
    });
    // The callback must already be registered here, since the click does not return until the
    // dialog is closed.
    okno->ButtonedytujWizyta->click();
    // The later-entered visit comes first (the list is ordered by visit id, newest first).
    EXPECT_EQ(procedury, (QStringList{QStringLiteral("Pomiar ciśnienia tętniczego"),
                                      QStringLiteral("Elektrokardiografia spoczynkowa"),
                                      QStringLiteral("Ultrasonografia jamy brzusznej")}));
    // A date appears just on the row of the other visit; rows of the edited visit leave the column
    // empty.
    EXPECT_EQ(daty, (QStringList{QStringLiteral("20-02-2026"), QString(), QString()}));
    EXPECT_TRUE(pogrubiona);
    EXPECT_TRUE(czerwona);
    // Three rows are listed, but the red one is not counted: 3 - 1 = 2. The row of the other visit
    // does count.
    EXPECT_EQ(tytulProcedur, QStringLiteral("Procedury/Zabiegi (2)")) << "the red row is kept for the platform only";
    EXPECT_EQ(tytulRozpoznan, QStringLiteral("Rozpoznania (2)"));
    EXPECT_EQ(rozpoznania, (QStringList{QStringLiteral("20-02-2026|I10"), QStringLiteral("|J06.9")}));
}

}  // namespace
