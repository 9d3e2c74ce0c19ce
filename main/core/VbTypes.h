// Small types that the program's modules share: Boolean numbers and the keyed collection.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Where a Boolean is passed or stored as a number, True is -1.
inline constexpr int16_t vbTrue = -1;
inline constexpr int16_t vbFalse = 0;

// An ordered list of items, each with an optional text key that is unique in the list
// (keys compare without regard to case). Positions count from 1.
template <typename T>
class KeyedCollection {
public:
    // Adding an item whose key is already present fails.
    bool Add(const T& item, const QString& key = QString()) {
        if (!key.isEmpty() && indexOf(key) >= 0) return false;
        m_items.emplace_back(key, item);
        return true;
    }
    int32_t Count() const { return int32_t(m_items.size()); }
    const T& Item(int32_t index) const { return m_items.at(size_t(index - 1)).second; }
    std::optional<T> Item(const QString& key) const {
        const auto i = indexOf(key);
        if (i < 0) return std::nullopt;
        return m_items[size_t(i)].second;
    }
    QString Key(int32_t index) const { return m_items.at(size_t(index - 1)).first; }
    bool Exists(const QString& key) const { return indexOf(key) >= 0; }
    bool Remove(int32_t index) {
        if (index < 1 || index > Count()) return false;
        m_items.erase(m_items.begin() + (index - 1));
        return true;
    }
    bool Remove(const QString& key) {
        const auto i = indexOf(key);
        return i >= 0 && Remove(int32_t(i + 1));
    }

private:
    std::ptrdiff_t indexOf(const QString& key) const {
        if (key.isEmpty()) return -1;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0) return std::ptrdiff_t(i);
        return -1;
    }
    std::vector<std::pair<QString, T>> m_items;
};
