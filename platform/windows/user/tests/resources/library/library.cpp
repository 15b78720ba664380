// A module that holds resources and nothing else.
