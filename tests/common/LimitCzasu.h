#pragma once
// A long test's own time limit. A fault that makes a long test run on (a report that is never stopped, a
// layout that grows quadratic) fails it when its limit passes, naming the test and the limit, instead of
// holding the run until ctest's timeout. The limit is an order of magnitude above what the test takes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace wspolne {

class LimitCzasu {
public:
    /// `opis` names what is bounded in the message; without it the running test is named.
    explicit LimitCzasu(std::chrono::milliseconds limit, std::string opis = {})
    {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string nazwa = !opis.empty() ? opis
                                  : t ? std::string(t->test_suite_name()) + "." + t->name()
                                      : std::string("test");
        straznik_ = std::thread([this, limit, nazwa] {
            std::unique_lock<std::mutex> l(m_);
            if (cv_.wait_for(l, limit, [this] { return koniec_; }))
                return;
            // The test's own thread is still at work and cannot be stopped from here: the whole program ends,
            // failed.
            std::fprintf(stderr, "\n%s did not end within its time limit of %lld ms\n", nazwa.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~LimitCzasu()
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        cv_.notify_all();
        straznik_.join();
    }
    LimitCzasu(const LimitCzasu&) = delete;
    LimitCzasu& operator=(const LimitCzasu&) = delete;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool koniec_ = false;
    std::thread straznik_;
};

}  // namespace wspolne
