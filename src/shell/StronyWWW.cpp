#include "shell/StronyWWW.h"

namespace mir {

QString TekstModulNiedostepny()
{
    return QStringLiteral("Moduł nie jest jeszcze dostępny.");
}

}  // namespace mir
