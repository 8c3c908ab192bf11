object Form1: TForm
  object Control1: TQXContactsTable
    ItemTextWidth = 2147483647
  end
end
