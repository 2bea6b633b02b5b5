/*
 * Reads a text file one line at a time into a fixed buffer and cuts the line at its commas in
 * place. ReadLine turns each comma into a zero byte and records the line's length; NextField then
 * moves position_ towards length_, taking one zero-ended piece per call. Open loads the first line
 * itself, so fields can be taken before ReadLine is called.
 */
#include "core/csv/csv_control.h"

#include <cstring>

CCSVControl::CCSVControl() = default;

CCSVControl::~CCSVControl() = default;

bool CCSVControl::Open(const char* name) {
    Close();
    if (name == nullptr) return false;
    file_.reset(std::fopen(name, "r"));
    if (!file_) return false;
    name_ = name;
    if (!ReadLine()) {
        Close();
        return false;
    }
    return true;
}

bool CCSVControl::ReadLine() {
    if (!file_) return false;
    do {
        std::memset(line_, 0, sizeof line_);
        if (std::fgets(line_, static_cast<int>(sizeof line_), file_.get()) == nullptr) {
            position_ = 0;
            length_ = 0;
            return false;
        }
    } while (line_[0] == '#');
    size_t n = 0;
    for (; line_[n] != 0; ++n) {
        if (line_[n] == ',') line_[n] = 0;
    }
    if (n > 0 && line_[n - 1] == '\n') {
        line_[--n] = 0;
        if (n > 0 && line_[n - 1] == '\r') line_[--n] = 0;
    }
    length_ = n;
    position_ = 0;
    return true;
}

void CCSVControl::NextField(std::string& out) {
    if (position_ >= length_) return;
    if (line_[position_] != 0) {
        const char* field = line_ + position_;
        const size_t n = std::strlen(field);
        out.assign(field, n);
        position_ += n;
    }
    // Steps over the zero byte left by the comma, which is all that an empty field consists of.
    ++position_;
}

void CCSVControl::Close() {
    file_.reset();
    name_.clear();
    position_ = 0;
    length_ = 0;
}
