#pragma once
// The sick-leave register of a visit: the line each record leaves in the visit description, and the whole
// day numbers the register's list keeps for its dates.
#include <QtCore/QDate>
#include <QtCore/QString>

/// The text every description line of a sick leave contains.
QString ZnacznikZwolnienia();

/// "Wystawiono zwolnienie lekarskie /dd-MM-yyyy dd-MM-yyyy/(N dni)".
QString LiniaZwolnienia(const QDate& od, const QDate& doDnia, int liczbaDni);

/// The text without its first line that contains the sick-leave marker anywhere; unchanged when none does.
QString UsunLinieZwolnienia(const QString& tekst);

/// The first marked line removed, then `linia` appended as the last line.
QString ZamienLinieZwolnienia(const QString& tekst, const QString& linia);

/// Days from 30-12-1899 (the serial day count dates are kept by in the list), and back.
int NumerDnia(const QDate& data);
QDate DataZNumeru(int numer);
