// The open-source components the program ships with, in the order the
// licence list shows them.
#pragma once

struct LicenseEntry
{
    const char *name;
    const char *address;   // home page; may be empty
    const char *kind;      // licence kind; may be empty
    const char *copyright; // may be empty; line breaks kept
    const char *text;      // licence text or notice; may be empty
};

namespace LicenseTexts {
inline constexpr const char *Mit =
    "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
    "of this software and associated documentation files (the \"Software\"), to deal\n"
    "in the Software without restriction, including without limitation the rights\n"
    "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
    "copies of the Software, and to permit persons to whom the Software is\n"
    "furnished to do so, subject to the following conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all\n"
    "copies or substantial portions of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
    "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
    "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
    "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
    "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
    "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
    "SOFTWARE.";
inline constexpr const char *Bsd3 =
    "Redistribution and use in source and binary forms, with or without\n"
    "modification, are permitted provided that the following conditions are met:\n\n"
    "1. Redistributions of source code must retain the above copyright notice, this\n"
    "   list of conditions and the following disclaimer.\n"
    "2. Redistributions in binary form must reproduce the above copyright notice,\n"
    "   this list of conditions and the following disclaimer in the documentation\n"
    "   and/or other materials provided with the distribution.\n"
    "3. Neither the name of the copyright holder nor the names of its contributors\n"
    "   may be used to endorse or promote products derived from this software\n"
    "   without specific prior written permission.\n\n"
    "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\"\n"
    "AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE\n"
    "IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE\n"
    "DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE\n"
    "FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL\n"
    "DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR\n"
    "SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER\n"
    "CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY,\n"
    "OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE\n"
    "OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.";
inline constexpr const char *Apache2 =
    "Licensed under the Apache License, Version 2.0 (the \"License\");\n"
    "you may not use this file except in compliance with the License.\n"
    "You may obtain a copy of the License at\n\n"
    "    http://www.apache.org/licenses/LICENSE-2.0\n\n"
    "Unless required by applicable law or agreed to in writing, software\n"
    "distributed under the License is distributed on an \"AS IS\" BASIS,\n"
    "WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.\n"
    "See the License for the specific language governing permissions and\n"
    "limitations under the License.";
inline constexpr const char *Gpl3 =
    "This program is free software: you can redistribute it and/or modify\n"
    "it under the terms of the GNU General Public License as published by\n"
    "the Free Software Foundation, either version 3 of the License, or\n"
    "(at your option) any later version.\n\n"
    "This program is distributed in the hope that it will be useful,\n"
    "but WITHOUT ANY WARRANTY; without even the implied warranty of\n"
    "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the\n"
    "GNU General Public License for more details.";
inline constexpr const char *Unlicense =
    "This is free and unencumbered software released into the public domain.\n\n"
    "Anyone is free to copy, modify, publish, use, compile, sell, or\n"
    "distribute this software, either in source code form or as a compiled\n"
    "binary, for any purpose, commercial or non-commercial, and by any means.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND.";
} // namespace LicenseTexts

inline constexpr LicenseEntry LicenseEntries[] = {
    {"Qt", "https://www.qt.io/", "LGPLv3", "Copyright (C) The Qt Company Ltd. and other contributors.",
     "Qt is used under the terms of the GNU Lesser General Public License version 3."},
    {"OpenCV", "https://opencv.org/", "Apache 2.0", "Copyright (C) 2000-2022, Intel Corporation, all rights reserved.\n"
     "Copyright (C) 2015-2023, OpenCV Foundation, all rights reserved.", LicenseTexts::Apache2},
    {"FFmpeg", "https://ffmpeg.org/", "LGPLv2.1+", "Copyright (c) 2000-2023 the FFmpeg developers",
     "FFmpeg is used under the terms of the GNU Lesser General Public License version 2.1 or later."},
    {"spdlog", "https://github.com/gabime/spdlog", "MIT License", "Copyright (c) 2016 Gabi Melman.", LicenseTexts::Mit},
    {"nlohmann/json", "https://github.com/nlohmann/json", "MIT License", "Copyright (c) 2013-2022 Niels Lohmann",
     LicenseTexts::Mit},
    {"Breakpad", "https://chromium.googlesource.com/breakpad/breakpad", "BSD-3-Clause",
     "Copyright (c) 2006, Google Inc.\nAll rights reserved.", LicenseTexts::Bsd3},
    {"libyuv", "https://chromium.googlesource.com/libyuv/libyuv", "BSD-like",
     "Copyright 2011 The LibYuv Project Authors. All rights reserved.", LicenseTexts::Bsd3},
    {"QZXing", "https://github.com/ftylitak/qzxing", "Apache 2.0", "Copyright 2011 QZXing authors", LicenseTexts::Apache2},
    {"SingleApplication", "https://github.com/itay-grudev/SingleApplication", "MIT License",
     "Copyright (c) Itay Grudev 2015 - 2020", LicenseTexts::Mit},
    {"FreeType", "https://freetype.org/", "FreeType License (FTL) or GPLv2",
     "Copyright (C) 1996-2023 by David Turner, Robert Wilhelm, and Werner Lemberg.",
     "Portions of this software are copyright (C) The FreeType Project (www.freetype.org). "
     "All rights reserved. Used under the FreeType License (FTL)."},
    {"QCustomPlot", "https://www.qcustomplot.com/", "GPLv3", "Copyright (C) 2011-2022 Emanuel Eichhammer",
     LicenseTexts::Gpl3},
    {"tiny-AES-c", "https://github.com/kokke/tiny-AES-c", "Unlicense (Public Domain)", "", LicenseTexts::Unlicense},
    {"QtXlsx", "https://github.com/dbzhang800/QtXlsxWriter", "MIT", "Copyright (c) 2013-2014 Debao Zhang",
     LicenseTexts::Mit},
    // the generic icons of both themes
    {"Breeze Icons", "https://invent.kde.org/frameworks/breeze-icons", "LGPLv3+",
     "Copyright (C) 2014 Uri Herrera and others",
     "The Breeze icons are used under the terms of the GNU Lesser General Public License version 3 "
     "or (at your option) any later version."},
};
