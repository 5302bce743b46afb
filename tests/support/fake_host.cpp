// Interim: replaced by the platform fakes.
