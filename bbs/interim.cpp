// Interim: replaced by the drop-file readers.
