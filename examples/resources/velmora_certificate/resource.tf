resource "velmora_certificate" "example" {
  type                      = "private"
  name                      = "intranet"
  domain_name               = "intranet.example.com"
  subject_alternative_names = ["wiki.example.com"]
}
