/*
 * Cuts a string at each delimiter and hands every piece to a callback as a borrowed array view;
 * the vector overload copies those views into strings.
 */
#include "qv/split.h"

namespace qv {

namespace {

void emit_piece(const std::string& text, std::size_t from, std::size_t to,
                const std::function<void(array<char>&)>& fn)
{
    // The piece is only borrowed from text; fn may not write through it.
    array<char> piece(const_cast<char*>(text.data()) + from, static_cast<int>(to - from), false);
    fn(piece);
}

} // namespace

void split(const std::string& text, char delimiter, const std::function<void(array<char>&)>& fn,
           int count)
{
    if (text.empty())
        return;
    std::size_t start = 0;
    int cuts = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With count 1 and "a,b,c", the first comma emits "a", the loop then stops, and "b,c"
        // comes out whole.
        if (count > 0 && cuts >= count)
            break;
        if (text[i] == delimiter) {
            emit_piece(text, start, i, fn);
            start = i + 1;
            ++cuts;
        }
    }
    // The tail is always emitted, even empty, so "a," gives "a" and "".
    emit_piece(text, start, text.size(), fn);
}

std::vector<std::string> split(const std::string& text, char delimiter, int count)
{
    std::vector<std::string> pieces;
    // The callback overload emits nothing for empty text, so the single empty piece is added here.
    if (text.empty()) {
        pieces.emplace_back();
        return pieces;
    }
    split(text, delimiter, [&pieces](array<char>& piece) { pieces.emplace_back(piece.data, piece.length); },
          count);
    return pieces;
}

} // namespace qv
