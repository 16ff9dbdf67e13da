#pragma once

// Registered for completeness of the data layer; everything stored locally
// goes through AppPrefs.
class LocalDataSource
{
};
