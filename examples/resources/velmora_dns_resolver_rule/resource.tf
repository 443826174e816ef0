resource "velmora_vpc" "hybrid" {
  name       = "hybrid"
  cidr_block = "10.28.0.0/16"
}

resource "velmora_dns_resolver_rule" "example" {
  vpc_id     = velmora_vpc.hybrid.id
  domain     = "corp.example.com."
  forward_to = ["192.168.1.53", "192.168.2.53"]
}
