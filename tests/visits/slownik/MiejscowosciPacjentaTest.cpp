// The registered dictionary dialog serves the patient form's town list from the database's form dictionary.
#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/Uslugi.h"
#include "patients/BazaPacjentow.h"
#include "patients/ui/TFormOsoba.h"
#include "visits/ui/UslugiWizytImpl.h"

#include <QtWidgets/QComboBox>

namespace {

class MiejscowosciPacjentaTest : public pacjenci_test::BazaPacjentow {};

TEST_F(MiejscowosciPacjentaTest, FormularzPacjentaWypelniaListeMiejscowosciZeSlownika)
{
    // Two town rows, one without a group and one with, and a DANE_WIZYTY row that the town list
    // must leave out.
    const QString sql = QStringLiteral("insert into sl_opisy_form (grupa, nazwa, typ) values (?, ?, ?)");
    E(sql, {QString(), QStringLiteral("Wieliczka"), QStringLiteral("PAC_MSC")});
    E(sql, {QStringLiteral("małopolskie"), QStringLiteral("Kraków"), QStringLiteral("PAC_MSC")});
    E(sql, {QString(), QStringLiteral("Szpital"), QStringLiteral("DANE_WIZYTY")});
    UslugiWizytImpl wizyty;
    // The registry is program-wide and wizyty is local, so the old pointer is put back before the
    // object goes.
    UslugiWizyt* poprzednie = RejestrUslug().wizyty;
    RejestrUslug().wizyty = &wizyty;
    {
        // The inner block destroys the form while the registry still points at a live wizyty.
        TFormOsoba form;
        dm->ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka"));
        dm->ADOQPacjenci.Open();
        form.Przygotuj(true, dm->ADOQPacjenci);
        QStringList miejscowosci;
        for (int i = 0; i < form.EditAdres->count(); ++i)
            miejscowosci << form.EditAdres->itemText(i);
        // Wieliczka was inserted first, so the expected order is not that of insertion.
        EXPECT_EQ(miejscowosci, QStringList({"Kraków", "Wieliczka"}));
        dm->ADOQPacjenci.Close();
    }
    RejestrUslug().wizyty = poprzednie;
}

}  // namespace
