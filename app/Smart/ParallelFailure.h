#pragma once

#include <exception>
#include <mutex>

// An exception may not leave an OpenMP region: the first one thrown inside
// is kept, and thrown again once the region is over.
class ParallelFailure
{
public:
    // Called from a catch block inside the region.
    void capture() noexcept
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
    }

    // After the region.
    explicit operator bool() const { return static_cast<bool>(m_failure); }
    void rethrow() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_mutex;
    std::exception_ptr m_failure;
};
