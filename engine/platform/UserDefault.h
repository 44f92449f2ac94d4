#pragma once
// A small persistent integer key-value store kept in the writable directory ("UserDefault.txt":
// one "key value" line per entry). Every set writes the file through.

#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    /// Re-reads the file (after the writable directory changed).
    void reload();

private:
    void loadIfNeeded();
    void write() const;
    std::map<std::string, int> values_;
    bool loaded_ = false;
};

}  // namespace engine
