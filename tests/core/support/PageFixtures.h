#pragma once

#include "slicing/TTabela.h"
#include "support/TempDir.h"

#include <filesystem>
#include <map>
#include <string>

// Shared by the tests of the pages: the expected texts, the small grid they slice and the
// files they leave behind.

// The text with Windows line ends, as the pages are written.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') {
            out += '\r';
        }
        out += ch;
    }
    return out;
}

// 300 × 200 in a 3 × 3 grid: lines x 0, 100, 200, 299 and y 0, 50, 120, 199 (odd lengths
// at the right and the bottom), the first two columns of the first row merged.
inline tavelin::TTabela SmallGrid() {
    tavelin::TTabela grid;
    grid.PictureWidth = 300;
    grid.PictureHeight = 200;
    grid.CountX = 4;
    grid.CountY = 4;
    grid.CutsX = {0, 0, 100, 200, 299};
    grid.CutsY = {0, 0, 50, 120, 199};
    grid.SegmentState[2][2] = 1;
    return grid;
}

// SmallGrid with the third column also merged over the first two rows.
inline tavelin::TTabela WorkedExample() {
    tavelin::TTabela grid = SmallGrid();
    grid.SegmentState[4][2] = 2;
    return grid;
}

// Every file in the folder by name, with its bytes.
inline std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = TempDir::Read(entry.path());
        }
    }
    return files;
}
