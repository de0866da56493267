#pragma once
// The program's own indexes (and the entry-time defaults), made after every connection. On a large database
// that has never had them (1,000,000 visits: tens of seconds for the visit-date index alone) they are built
// once, on a connection of a worker thread, while the user-interface thread shows a modal wait window without
// a cancel button: a build stopped halfway would only be rolled back and started again next time.
#include <QtCore/QStringList>

#include <functional>

class QWidget;
class TMirDM;

namespace mir {

class DbConnection;

/// Names of the indexes UtworzIndeksyProgramu makes.
QStringList NazwyIndeksowProgramu();

/// Which of them `db` lacks (a database with duplicate card numbers keeps lacking the unique ones), and
/// "datawpr" while the entry times are not yet given by the columns' defaults.
QStringList BrakujaceIndeksyProgramu(DbConnection& db);

/// Makes every missing index on `db` and gives the entry-time columns their defaults. One that cannot be made (old duplicate card numbers) is
/// left for the next connection; the others are made all the same. Runs on the thread that owns `db`.
void UtworzIndeksyProgramu(DbConnection& db);

/// The text of the wait window.
QString TekstPrzygotowaniaBazy();

/// The indexes for dm's main connection: nothing when none is missing; else they are made on a connection
/// of a worker thread opened on the same file with the same key, the user-interface thread waiting with a
/// wait cursor and, when the work lasts longer than `opoznienieOknaMs` (0: at once), the modal wait window
/// over `rodzic`. `poPokazaniu` (tests) runs once the window is shown. When the worker's connection cannot be
/// opened, the indexes are made on the main connection as before.
void PrzygotujIndeksyBazy(TMirDM& dm, QWidget* rodzic = nullptr, int opoznienieOknaMs = 300,
                          const std::function<void(QWidget*)>& poPokazaniu = {});

/// The schema-upgrade hook of the program (TMirDM::AktualizacjaSchematu): the upgrade, then the indexes.
void PrzygotujBazeProgramu(TMirDM& dm);

}  // namespace mir
