#pragma once

#include <utility>

namespace fb {

// One reference to an engine object (statement metadata, a builder, a blob),
// released on every path, also when a call in between throws. The engine's
// close() and free() drop the reference themselves when they succeed: after
// one of them, take() hands the object over so it is not released twice.
template <class T>
class FbRef
{
public:
    FbRef() = default;
    explicit FbRef(T *object)
        : m_object(object)
    {
    }
    ~FbRef() { reset(); }
    FbRef(FbRef &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    FbRef &operator=(FbRef &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    FbRef(const FbRef &) = delete;
    FbRef &operator=(const FbRef &) = delete;

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    T *take() { return std::exchange(m_object, nullptr); }
    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->release();
    }

private:
    T *m_object = nullptr;
};

} // namespace fb
