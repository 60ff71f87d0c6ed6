#pragma once
// A file being written under a temporary name beside its final one: it takes the final name
// only once complete (replacing a file of that name at once), and is removed when dropped
// unfinished, so an export that fails or is cancelled leaves no partial file and the previous
// file as it was.

#include <QString>

namespace erp {

class PendingFile {
public:
    explicit PendingFile(const QString& finalPath);  // raises an Error when the folder refuses
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const QString& path() const { return temporary_; }
    // Gives the file its final name; raises an Error when that fails.
    void commit();

private:
    QString final_;
    QString temporary_;
    bool committed_ = false;
};

}  // namespace erp
