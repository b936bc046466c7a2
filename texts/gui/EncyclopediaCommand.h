#pragma once
// "Encyclopédie": the course of astrology in a tab of its own (one at most, reused).
class Tencyclexplorer;

// The course's tab brought to the front, or opened on its last document; its explorer,
// nullptr when no main window hosts it or its tab could not be made.
Tencyclexplorer* ShowEncyclopedia();
