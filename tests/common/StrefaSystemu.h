#pragma once
// The system's time zone set for one test through TZ (as the C library and Qt read it), and the old
// setting back at the end of the scope.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <ctime>

namespace wspolne {

class StrefaSystemu {
public:
    explicit StrefaSystemu(const char* strefa) : m_stara(qgetenv("TZ")), m_byla(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", strefa);
        tzset();
    }
    ~StrefaSystemu()
    {
        if (m_byla)
            qputenv("TZ", m_stara);
        else
            qunsetenv("TZ");
        tzset();
    }
    StrefaSystemu(const StrefaSystemu&) = delete;
    StrefaSystemu& operator=(const StrefaSystemu&) = delete;

private:
    QByteArray m_stara;
    bool m_byla;
};

}  // namespace wspolne
