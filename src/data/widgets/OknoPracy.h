#pragma once
// The wait window of long work done on the user-interface thread, where the documents it builds live (a long
// report's rows put into its table, its pages cut). The work reports how far it got through KrokPracy; once it
// has lasted a second, that shows the modal window with the progress and "Przerwij", keeps it painted and hears
// the button. Between the window's turns a step costs a clock reading.
#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <memory>

namespace mir {

class OknoPracy {
public:
    /// `tekst` is what the window says; `opoznienieMs` how long the work goes on before it is shown. Within
    /// another one's life, this one is that one (its text changes to `tekst`).
    explicit OknoPracy(const QString& tekst, int opoznienieMs = 1000);
    ~OknoPracy();
    OknoPracy(const OknoPracy&) = delete;
    OknoPracy& operator=(const OknoPracy&) = delete;

    /// "Przerwij" was pressed or the window closed: the work stops and its result is not used.
    bool Przerwano() const;

    /// The window and its answer, shared with KrokPracy.
    struct Stan;

private:
    std::shared_ptr<Stan> stan_;
    QString poprzedniTekst_;
    bool zewnetrzne_ = false;
};

/// What a view of the work's result shown while the work goes on (a report's preview, its pages so far) did at
/// one of the work's turns.
enum class TuraPodgladu {
    Brak,      ///< not shown (yet): the wait window comes after its delay, as without one
    Pokazany,  ///< shown, and brought up to date: it stands for the wait window, which goes
    Przerwij,  ///< the user closed it or asked to stop: the work stops and its result is not used
};

/// While the current wait window's work goes on, `tura` is asked at each of its turns with how far the work got
/// (see KrokPracy), from the first; events are then processed, as for the wait window. Null ends it. Nothing
/// without a current wait window.
void UstawPodgladPracy(std::function<TuraPodgladu(double czesc)> tura);

/// The current wait window's "Przerwij" as work beside the user-interface thread sees it: true from the press itself,
/// before the window's next turn tells the work. Asked between statements, it keeps a read in several statements
/// from starting another once the user has stopped it. Null with no wait window. Taken on the user-interface thread.
std::shared_ptr<const std::atomic<bool>> PrzerwanieOknaPracy();

/// Work under way reports how far it got: `czesc` from 0 to 1, negative when that is not known. False once
/// the user asked to stop; always true with no wait window, off the user-interface thread too.
bool KrokPracy(double czesc = -1);

/// `praca` on a thread of its own while this thread turns the wait window (OknoPracy) that says `tekst`, and
/// paints the windows meanwhile (the user's clicks wait, but for the wait window's own). `praca` is handed the
/// step through which it tells how far it got (0 to 1, negative when that is not known): false once "Przerwij"
/// was pressed, and the work then stops. Returns once `praca` has ended: true when "Przerwij" was pressed.
/// Without a thread to spare, `praca` runs in place.
bool ObokPodOknemPracy(const QString& tekst, const std::function<void(const std::function<bool(double)>&)>& praca);

}  // namespace mir
