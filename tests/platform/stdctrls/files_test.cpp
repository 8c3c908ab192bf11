// Drive and directory lists, colour combo boxes, notebooks, images and
// paint boxes, each read from a form file.
#include "colorcombo.h"
#include "filectrl.h"
#include "images.h"
#include "notebook.h"
#include "stdform.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

using V = std::vector<std::string>;
