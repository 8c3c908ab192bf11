// Shared helpers of the contacts tests: hosted tables and cards.
#pragma once

#include "controltest.h"
#include "qxcontactstable.h"
#include "streambytes.h"

#include <initializer_list>
#include <string>
#include <vector>

// A table on a form with the given client size; its window exists, so the
// cards are laid out as they come.
THosted<TQXContactsTable> MakeTable(int ClientWidth, int ClientHeight);

// A card with the given caption and lines.
TQXContactsTableItem* AddCard(TQXContactsTable* Table, const std::string& Caption,
                              std::initializer_list<std::string> Lines = {});
// N cards "C0".."Cn-1", each with Lines lines "L0=v0".. .
void AddCards(TQXContactsTable* Table, int N, int Lines);

// The captions in list order, space-separated.
std::string Captions(TQXContactsTable* Table);
