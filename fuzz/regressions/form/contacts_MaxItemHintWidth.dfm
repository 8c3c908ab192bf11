object Form1: TForm
  object Control1: TQXContactsTable
    MaxItemHintWidth = 2147483647
  end
end
