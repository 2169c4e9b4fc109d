// Folder listing behind the host's find calls, and resolution of virtual
// paths to template paths (the two call each other).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "abi/records.h"
#include "config/settings.h"

struct TemplateEntry {
    FindDataW find;
    std::u16string templatePath;
    std::u16string templateName;
};

struct ListingHandle {
    std::vector<TemplateEntry> entries;
    std::size_t cursor = 0;
};

bool ListFolder(const std::u16string& virtualPath, const Settings& settings, std::vector<TemplateEntry>& rows);
std::u16string ResolveTemplatePath(const std::u16string& virtualPath, const Settings& settings);
