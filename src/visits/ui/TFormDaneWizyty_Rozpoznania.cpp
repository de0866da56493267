// The visit window: the visit's ICD-10 diagnoses.
#include "data/PytaniaIKomunikaty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtWidgets/QPlainTextEdit>

void TFormDaneWizyty::SpeedButtonWstaRozpoznaniaClick(QObject*)
{
    if (TylkoDoOdczytu) {
        K().Pokaz(QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!"));
        return;
    }
    const QString kody = KodyRozpoznan(true, QStringLiteral("\r\n")).trimmed();
    if (kody.isEmpty()) {
        K().Pokaz(QStringLiteral("Brak rozpoznań na karcie Rozpoznania do wstawienia do opisu wizyty!"));
        return;
    }
    MemoOpisWizyty->appendPlainText(QString(kody).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
